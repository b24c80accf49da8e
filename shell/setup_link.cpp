// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/setup_link.h"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "atwood/atwood_screen.h"
#include "horizontal/horizontal_screen.h"
#include "inclined/inclined_screen.h"
#include "run/simulation_screen.h"
#include "shell/menu_screen.h"
#include "shell/navigation.h"
#include "shell/title_screen.h"

namespace shell {

namespace {

// A number as the words write it: an optional sign, digits, at most one decimal point or comma.
struct Decimal {
    bool negative = false;
    std::string whole;     // the digits before the separator
    std::string fraction;  // the digits after it
};

// The digits stay text, so no binary rounding can shift a value off a bar's step. "0,25" gives
// whole "0" and fraction "25"; ",5" leaves whole empty. A second separator, another character, or
// a text without digits such as "-" gives no number.
std::optional<Decimal> decimalOf(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            (separator ? d.fraction : d.whole) += c;
        } else if ((c == '.' || c == ',') && !separator) {
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (d.whole.empty() && d.fraction.empty()) return std::nullopt;
    return d;
}

// units / 10^decimals in digits, without trailing zeros: 200 with 3 decimals is "0.2".
std::string decimalText(int units, int decimals) {
    // The text is padded until at least one digit stands before the point: 5 with 2 decimals
    // becomes "005", which splits into "0" and "05" and reads "0.05".
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (static_cast<int>(digits.size()) <= decimals) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string fraction = digits.substr(whole.size());
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return (units < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

// Letters written as a base letter and a combining mark, composed as Unicode's NFC composes
// them, before the words are matched. Only the marks Spanish writes (the acute accent U+0301, the
// diaeresis U+0308, the tilde U+0303) on the letters Latin-1 has precomposed: the words are
// Spanish, so this covers every accent they can carry, and a mark on any other letter stays, to
// match nothing, as it would after a full NFC.
std::string composed(std::string_view word) {
    struct Mark {
        const char* utf8;   // the combining mark
        const char* bases;  // the letters it composes with...
        const char* into;   // ...into these Latin-1 code points, one for each
    };
    static const Mark kMarks[] = {
        {"\xCC\x81", "AEIOUYaeiouy", "\xC1\xC9\xCD\xD3\xDA\xDD\xE1\xE9\xED\xF3\xFA\xFD"},
        {"\xCC\x88", "AEIOUaeiouy", "\xC4\xCB\xCF\xD6\xDC\xE4\xEB\xEF\xF6\xFC\xFF"},
        {"\xCC\x83", "ANOano", "\xC3\xD1\xD5\xE3\xF1\xF5"},
    };
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char base = word[i];
        const Mark* mark = nullptr;
        for (const Mark& m : kMarks) {
            if (word.substr(i + 1, 2) == m.utf8) mark = &m;
        }
        const char* at = mark ? std::strchr(mark->bases, base) : nullptr;
        if (!at || base == '\0') {
            out += base;
            continue;
        }
        // A Latin-1 code point from U+00C0 up is 0xC3 and the code point less 0x40 in UTF-8.
        const auto codePoint = static_cast<unsigned char>(mark->into[at - mark->bases]);
        out += '\xC3';
        out += static_cast<char>(codePoint - 0x40);
        i += 2;
    }
    return out;
}

// Composed, lower case, and the accented vowels of Spanish without their accents: "Ángulo" is
// "angulo".
std::string normalised(std::string_view written) {
    static const std::pair<const char*, char> kAccented[] = {
        {"\xC3\xA1", 'a'}, {"\xC3\xA9", 'e'}, {"\xC3\xAD", 'i'}, {"\xC3\xB3", 'o'},
        {"\xC3\xBA", 'u'}, {"\xC3\x81", 'a'}, {"\xC3\x89", 'e'}, {"\xC3\x8D", 'i'},
        {"\xC3\x93", 'o'}, {"\xC3\x9A", 'u'}};
    const std::string word = composed(written);
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        bool replaced = false;
        for (const auto& [accented, plain] : kAccented) {
            if (word.compare(i, 2, accented) == 0) {
                out += plain;
                ++i;
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        const char c = word[i];
        out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// The length of the UTF-8 character at `at`, or 0 where the bytes are no UTF-8 character: a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, past U+10FFFF.
std::size_t characterLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    const unsigned first = byte(0);
    if (first < 0x80) return 1;
    const std::size_t length = first >= 0xC2 && first <= 0xDF   ? 2
                               : first >= 0xE0 && first <= 0xEF ? 3
                               : first >= 0xF0 && first <= 0xF4 ? 4
                                                                : 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    const unsigned second = byte(1);
    if ((first == 0xE0 && second < 0xA0) || (first == 0xED && second > 0x9F) ||
        (first == 0xF0 && second < 0x90) || (first == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

// The text as a line shows it, its control characters escaped (see IgnoredWords).
std::string escapedControls(std::string_view text) {
    auto hex = [](unsigned value, int digits) {
        std::string out(static_cast<std::size_t>(digits), '0');
        for (int i = digits - 1; i >= 0; --i, value >>= 4) {
            out[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
        }
        return out;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<unsigned char>(text[i]);
        const std::size_t length = characterLength(text, i);
        if (first < 0x20 || first == 0x7F || length == 0) {
            out += "\\x" + hex(first, 2);
            ++i;
        } else if (first == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            out += "\\u" + hex(static_cast<unsigned char>(text[i + 1]), 4);
            i += 2;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

// A percent sign without two hex digits after it stays as written, so "50%" survives. "%C3%A1"
// becomes the two bytes of "á", which normalised can then match.
std::string percentDecoded(std::string_view text) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The first control character of the text, escaped; empty when it has none.
std::string controlIn(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return escapedControls(text.substr(i, 1));
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            return escapedControls(text.substr(i, 2));
        }
    }
    return {};
}

// The loop runs one step past the end to push the last piece, so an empty text gives one empty
// piece and doubled separators give empty pieces between them. The views point into the caller's
// text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == at) {
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    }
    return parts;
}

// The word is normalised before the comparison, so the words in linkScreens must themselves be
// lower case and without accents to be found.
const LinkScreen* screenByWord(std::string_view word) {
    const std::string plain = normalised(word);
    for (const LinkScreen& screen : linkScreens()) {
        if (plain == screen.word) return &screen;
    }
    return nullptr;
}

const LinkScreen* screenByName(const std::string& name) {
    for (const LinkScreen& screen : linkScreens()) {
        if (name == screen.screen) return &screen;
    }
    return nullptr;
}

// "a, b y c", or "a, b o c".
std::string listed(const std::vector<std::string>& words, const char* last = " y ") {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The conjunction goes before the last word when there are several; a single word gets no
        // separator.
        if (i > 0) out += i + 1 == words.size() ? last : ", ";
        out += words[i];
    }
    return out;
}

std::string screensListed(const char* last) {
    std::vector<std::string> words;
    for (const LinkScreen& screen : linkScreens()) words.emplace_back(screen.word);
    return listed(words, last);
}

// What a phrase repeats of the words: their first IgnoredWords::kEchoed characters (a byte that
// is no part of UTF-8 counts as one), then "…" if there were more, control characters escaped.
std::string echoed(std::string_view given) {
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < given.size()) {
        const auto byte = static_cast<unsigned char>(given[end]);
        if ((byte & 0xC0) != 0x80 && characters++ == IgnoredWords::kEchoed) break;
        ++end;
    }
    return escapedControls(given.substr(0, end)) + (end < given.size() ? "…" : "");
}

// `given` as written, cut and its control characters escaped; the reason repeats the words so
// too.
std::string ignoring(const std::string& given, const std::string& reason) {
    return "«" + echoed(given) + "» se ignora: " + reason;
}

std::string withUnit(const std::string& number, const LinkBar& bar) {
    return *bar.unit ? number + " " + bar.unit : number;
}

// A '#' past the fragment's start: most often an '&' mistyped, which the reason says.
constexpr const char* kHashReason =
    "un «#» va solo delante de la pantalla (las palabras van "
    "separadas por «&»)";

// The bar's position for the number `text`, or the reason it has none.
struct Reading {
    int position = 0;
    std::string problem;
};

// "de 0 a 90 grados": the numbers the bar's ends read.
std::string rangeOf(const LinkBar& link, const canvas::HScrollBar& bar) {
    return "de " + decimalText(bar.Min() - link.offset, link.decimals) + " a " +
           withUnit(decimalText(bar.Max() - link.offset, link.decimals), link);
}

// "de 0.001 en 0.001": the numbers one position apart.
std::string stepOf(const LinkBar& link) {
    const std::string step = decimalText(1, link.decimals);
    return "de " + step + " en " + withUnit(step, link);
}

Reading positionOf(std::string_view text, const LinkBar& link, const canvas::HScrollBar& bar) {
    const std::string word = link.word;
    const int lowest = bar.Min() - link.offset;
    const int highest = bar.Max() - link.offset;
    const std::string range = rangeOf(link, bar);
    const std::optional<Decimal> d = decimalOf(text);
    if (!d) return {0, word + " lleva un número " + range};
    std::string whole = d->whole.substr(std::min(d->whole.find_first_not_of('0'), d->whole.size()));
    const std::size_t decimals = static_cast<std::size_t>(link.decimals);
    std::string kept = d->fraction.substr(0, std::min(decimals, d->fraction.size()));
    kept.append(decimals - kept.size(), '0');
    const bool offStep = d->fraction.size() > decimals &&
                         d->fraction.find_first_not_of('0', decimals) != std::string::npos;
    const std::string digits = whole + kept;
    const bool zero = digits.find_first_not_of('0') == std::string::npos && !offStep;
    // Far more digits than any bar holds: out of its range whatever they are.
    constexpr std::size_t kMostDigits = 9;
    const std::string significant =
        digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    const long long units = significant.empty()                ? 0
                            : significant.size() > kMostDigits ? highest + 1LL
                                                               : std::stoll(significant);
    const bool below = d->negative && !zero;
    if (below || units < lowest || units > highest || (units == highest && offStep)) {
        return {0, word + " va " + range};
    }
    if (offStep) return {0, word + " va " + stepOf(link)};
    return {static_cast<int>(units) + link.offset, {}};
}

}  // namespace

const std::vector<LinkScreen>& linkScreens() {
    static const std::vector<LinkScreen> screens{inclined::InclinedScreen::kLink,
                                                 horizontal::HorizontalScreen::kLink,
                                                 atwood::AtwoodScreen::kLink};
    return screens;
}

SetupWords wordsOfAddress(std::string_view address) {
    const std::size_t hash = address.find('#');
    if (hash == 0) {
        address.remove_prefix(1);
    } else if (hash != std::string_view::npos) {
        const std::string_view before = address.substr(0, hash);
        if (before.substr(0, before.find('?')).find('/') != std::string_view::npos) {
            address.remove_prefix(hash + 1);
        }
    }
    SetupWords words;
    words.whole = percentDecoded(address);
    const std::size_t question = address.find('?');
    words.screen = percentDecoded(address.substr(0, question));
    if (question == std::string_view::npos) return words;
    for (std::string_view item : split(address.substr(question + 1), '&')) {
        if (!item.empty()) words.items.push_back(percentDecoded(item));
    }
    return words;
}

namespace {

// The command line's options, as --help lists them.
struct Option {
    const char* shortName;  // "-h", or null
    const char* longName;   // "--help"
    CommandLineAsk asks;
    const char* does;  // for --help
};
constexpr Option kOptions[] = {
    {"-h", "--help", CommandLineAsk::kHelp, "muestra esta ayuda y termina"},
    {"-v", "--version", CommandLineAsk::kVersion, "muestra la versión y termina"},
    {nullptr, "--", CommandLineAsk::kSetup, "termina las opciones: lo que sigue son palabras"},
};

bool isOption(const std::string& argument) {
    return argument.size() > 1 && argument[0] == '-';
}

// A scheme's letters match in either case: "MOVAREL:" is the same link.
bool hasLinkScheme(std::string_view argument) {
    if (argument.size() < kLinkScheme.size()) return false;
    for (std::size_t i = 0; i < kLinkScheme.size(); ++i) {
        const char c = argument[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kLinkScheme[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

CommandLineAsk commandLineAsk(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        for (const Option& option : kOptions) {
            if ((option.shortName && argument == option.shortName) || argument == option.longName) {
                if (option.asks != CommandLineAsk::kSetup) return option.asks;
            }
        }
    }
    return CommandLineAsk::kSetup;
}

SetupWords wordsOfArguments(const std::vector<std::string>& arguments) {
    SetupWords words;
    std::vector<std::string> given;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && isOption(argument)) {
            words.options.push_back(argument);
        } else {
            given.push_back(argument);
        }
    }
    if (given.size() == 1 && hasLinkScheme(given[0])) {
        std::string_view link = std::string_view(given[0]).substr(kLinkScheme.size());
        if (link.starts_with("//")) link.remove_prefix(2);
        SetupWords address = wordsOfAddress(link);
        address.options = std::move(words.options);
        return address;
    }
    if (given.size() == 1 && given[0].find_first_of("#?") != std::string::npos) {
        SetupWords address = wordsOfAddress(given[0]);
        address.options = std::move(words.options);
        return address;
    }
    std::vector<std::string> each;
    for (const std::string& argument : given) {
        for (std::string_view word : split(argument, ' ')) {
            if (!word.empty()) each.emplace_back(word);
        }
    }
    for (std::size_t i = 0; i < each.size(); ++i) {
        words.whole += (i == 0 ? "" : " ") + each[i];
        if (i == 0 && each[i].find('=') == std::string::npos) {
            words.screen = each[i];
        } else {
            words.items.push_back(each[i]);
        }
    }
    return words;
}

std::string commandLineUsage() {
    std::string out =
        "Uso: movarel [PANTALLA [PALABRA=NÚMERO...]]\n"
        "     movarel '#PANTALLA?PALABRA=NÚMERO&...'\n"
        "Sin palabras abre el título; con una pantalla, la abre y pone en su número cada\n"
        "barra nombrada.\n"
        "\n"
        "Opciones:\n";
    for (const Option& option : kOptions) {
        std::string names = option.shortName ? std::string(option.shortName) + ", " : "    ";
        names += option.longName;
        out += "  " + names + std::string(names.size() < 15 ? 15 - names.size() : 1, ' ') +
               option.does + "\n";
    }
    out += "\nPantallas y palabras:\n";
    for (const LinkScreen& screen : linkScreens()) {
        out += "  " + std::string(screen.word) + "\n";
        const std::unique_ptr<canvas::Screen> laidOut = makeProgramScreen(screen.screen);
        for (const LinkBar& link : screen.bars) {
            const std::string word = link.word;
            out += "    " + word + std::string(word.size() < 10 ? 10 - word.size() : 1, ' ') +
                   rangeOf(link, laidOut->control<canvas::HScrollBar>(link.bar)) + ", " +
                   stepOf(link) + "\n";
        }
    }
    out +=
        "\n"
        "Se aceptan tildes y mayúsculas, y los decimales con punto o con coma.\n"
        "Ejemplo: movarel plano-inclinado angulo=30 friccion=0.2\n";
    return out;
}

SetupRequest resolveSetup(const SetupWords& words) {
    SetupRequest request;
    for (const std::string& option : words.options) {
        std::vector<std::string> names;
        for (const Option& o : kOptions) {
            if (o.shortName) names.emplace_back(o.shortName);
            names.emplace_back(o.longName);
        }
        request.ignored.add(
            ignoring(option, "movarel no tiene esa opción (tiene " + listed(names) + ")"));
    }
    if (words.screen.empty() && words.items.empty()) return request;
    const LinkScreen* screen = screenByWord(words.screen);
    if (!screen) {
        // A control character anywhere comes first: a tab between the screen and a word makes
        // them one word that holds an '=', which would otherwise read as no screen at all.
        const std::string control = controlIn(words.whole);
        const std::string reason =
            !control.empty()                              ? control + " es un carácter de control"
            : words.screen.find('#') != std::string::npos ? kHashReason
            : words.screen.empty() ? "falta la pantalla (" + screensListed(" o ") + ")"
                                   : echoed(words.screen) + " no es una pantalla (son " +
                                         screensListed(" y ") + ")";
        request.ignored.add(ignoring(words.whole, reason));
        return request;
    }
    request.screen = screen;
    // The bars' ranges as the screen lays them out.
    const std::unique_ptr<canvas::Screen> laidOut = makeProgramScreen(screen->screen);
    std::vector<std::optional<int>> given(screen->bars.size());
    std::vector<std::string> barWords;
    for (const LinkBar& bar : screen->bars) barWords.emplace_back(bar.word);
    for (const std::string& item : words.items) {
        const std::size_t equals = item.find('=');
        const std::string word = item.substr(0, equals);
        if (const std::string control = controlIn(item); !control.empty()) {
            request.ignored.add(ignoring(item, control + " es un carácter de control"));
            continue;
        }
        if (item.find('#') != std::string::npos) {
            request.ignored.add(ignoring(item, kHashReason));
            continue;
        }
        if (equals == 0) {
            request.ignored.add(
                ignoring(item, "falta la palabra antes de «=» (" + listed(barWords, " o ") + ")"));
            continue;
        }
        if (equals == std::string::npos) {
            request.ignored.add(ignoring(
                item, screenByWord(word) ? "se abre una sola pantalla" : "falta «=» y el valor"));
            continue;
        }
        std::size_t index = 0;
        while (index < screen->bars.size() && normalised(word) != screen->bars[index].word) {
            ++index;
        }
        if (index == screen->bars.size()) {
            request.ignored.add(ignoring(item, std::string(screen->word) + " no tiene " +
                                                         echoed(word) + " (tiene " +
                                                         listed(barWords) + ")"));
            continue;
        }
        const LinkBar& link = screen->bars[index];
        if (given[index]) {
            request.ignored.add(ignoring(item, std::string(link.word) + " ya se dio antes"));
            continue;
        }
        const Reading reading = positionOf(std::string_view(item).substr(equals + 1), link,
                                           laidOut->control<canvas::HScrollBar>(link.bar));
        if (!reading.problem.empty()) {
            request.ignored.add(ignoring(item, reading.problem));
            continue;
        }
        given[index] = reading.position;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i]) request.positions.push_back({&screen->bars[i], *given[i]});
    }
    return request;
}

IgnoredWords openSetup(Shell& shell, const SetupRequest& request) {
    IgnoredWords ignored = request.ignored;
    if (!request.screen) return ignored;
    const std::string target = request.screen->screen;
    auto shown = [&shell]() -> canvas::Screen* { return shell.visible(); };
    // Any simulation is left by its Regresar, the target too: a run in progress stops as the
    // student's Regresar stops it, and the target opens from the menu as at its first entry.
    if (dynamic_cast<canvas::SimulationScreen*>(shown())) {
        shown()->control<canvas::CommandButton>("Command2").click();  // Regresar
    }
    if (auto* title = dynamic_cast<TitleScreen*>(shown())) title->continueButton.click();
    if (dynamic_cast<MenuScreen*>(shown())) {
        // Made afresh, so that a bar the words do not name stands at its opening value and the
        // texts and the picture are those of a fresh program.
        shell.drop(target);
        shown()->control<canvas::CommandButton>(menuButtonFor(target)).click();
    }
    if (!shown() || shown()->name() != target) return ignored;
    for (canvas::Control* control : shown()->controls()) {
        if (control->kind() != canvas::ControlKind::HScrollBar) continue;
        auto& bar = static_cast<canvas::HScrollBar&>(*control);
        for (const SetupRequest::Position& p : request.positions) {
            if (bar.name() == p.bar->bar) bar.userSetValue(p.value);
        }
    }
    return ignored;
}

namespace {

// Screens outside the table, such as the title and the menu, give an empty text. Every bar is
// written, moved or not: positions 30 and 200 on the inclined plane give
// "plano-inclinado?angulo=30&friccion=0.2" with the address separators.
std::string setupWordsOf(const canvas::Screen& screen, char afterScreen, char between) {
    const LinkScreen* link = screenByName(screen.name());
    if (!link) return {};
    std::string out = link->word;
    for (std::size_t i = 0; i < link->bars.size(); ++i) {
        const LinkBar& bar = link->bars[i];
        const int position = screen.control<canvas::HScrollBar>(bar.bar).Value();
        out += (i == 0 ? afterScreen : between) + std::string(bar.word) + "=" +
               decimalText(position - bar.offset, bar.decimals);
    }
    return out;
}

}  // namespace

// These separators are the ones wordsOfAddress splits at, so the two must change together.
std::string setupAddressOf(const canvas::Screen& screen) {
    return setupWordsOf(screen, '?', '&');
}

// With spaces, the text splits into arguments that wordsOfArguments reads back: the screen first,
// then one item for each bar.
std::string setupArgumentsOf(const canvas::Screen& screen) {
    return setupWordsOf(screen, ' ', ' ');
}

std::string setupLinkOf(const canvas::Screen& screen) {
    const std::string address = setupAddressOf(screen);
    return address.empty() ? address : std::string(kLinkScheme) + address;
}

void IgnoredWords::add(std::string phrase) {
    if (named.size() < kNamed) {
        named.push_back(std::move(phrase));
    } else {
        ++more;
    }
}

std::string ignoredLine(const IgnoredWords& ignored) {
    std::string line;
    for (const std::string& phrase : ignored.named) line += (line.empty() ? "" : "; ") + phrase;
    if (ignored.more == 1) line += "; y 1 palabra más se ignora";
    if (ignored.more > 1) line += "; y " + std::to_string(ignored.more) + " palabras más se ignoran";
    return line.empty() ? line : line + ".";
}

}  // namespace shell
