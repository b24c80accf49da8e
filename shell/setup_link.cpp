// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/setup_link.h"

#include <memory>
#include <optional>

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
    std::string digits = std::to_string(units < 0 ? -units : units);
    if (static_cast<int>(digits.size()) <= decimals) {
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    std::string fraction = digits.substr(whole.size());
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return (units < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

// Lower case, and the accented vowels of Spanish without their accents: "Ángulo" is "angulo".
std::string normalised(std::string_view word) {
    static const std::pair<const char*, char> kAccented[] = {
        {"\xC3\xA1", 'a'}, {"\xC3\xA9", 'e'}, {"\xC3\xAD", 'i'}, {"\xC3\xB3", 'o'},
        {"\xC3\xBA", 'u'}, {"\xC3\x81", 'a'}, {"\xC3\x89", 'e'}, {"\xC3\x8D", 'i'},
        {"\xC3\x93", 'o'}, {"\xC3\x9A", 'u'}};
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        bool replaced = false;
        for (const auto& [accented, plain] : kAccented) {
            if (word.substr(i, 2) == accented) {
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

std::string ignoring(const std::string& given, const std::string& reason) {
    return "«" + given + "» se ignora: " + reason;
}

std::string withUnit(const std::string& number, const LinkBar& bar) {
    return *bar.unit ? number + " " + bar.unit : number;
}

// The bar's position for the number `text`, or the reason it has none.
struct Reading {
    int position = 0;
    std::string problem;
};

Reading positionOf(std::string_view text, const LinkBar& link, const canvas::HScrollBar& bar) {
    const std::string word = link.word;
    const int lowest = bar.Min() - link.offset;
    const int highest = bar.Max() - link.offset;
    const std::string range = "de " + decimalText(lowest, link.decimals) + " a " +
                              withUnit(decimalText(highest, link.decimals), link);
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
    if (offStep) {
        const std::string step = decimalText(1, link.decimals);
        return {0, word + " va de " + step + " en " + withUnit(step, link)};
    }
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
    if (hash != std::string_view::npos) address.remove_prefix(hash + 1);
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

SetupWords wordsOfArguments(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && arguments[0].find_first_of("#?") != std::string::npos) {
        return wordsOfAddress(arguments[0]);
    }
    SetupWords words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        words.whole += (i == 0 ? "" : " ") + arguments[i];
        if (i == 0 && arguments[i].find('=') == std::string::npos) {
            words.screen = arguments[i];
        } else if (!arguments[i].empty()) {
            words.items.push_back(arguments[i]);
        }
    }
    return words;
}

SetupRequest resolveSetup(const SetupWords& words) {
    SetupRequest request;
    if (words.screen.empty() && words.items.empty()) return request;
    const LinkScreen* screen = screenByWord(words.screen);
    if (!screen) {
        const std::string reason =
            words.screen.empty()
                ? "falta la pantalla (" + screensListed(" o ") + ")"
                : words.screen + " no es una pantalla (son " + screensListed(" y ") + ")";
        request.ignored.push_back(ignoring(words.whole, reason));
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
        if (equals == std::string::npos) {
            request.ignored.push_back(ignoring(
                item, screenByWord(word) ? "se abre una sola pantalla" : "falta «=» y el valor"));
            continue;
        }
        std::size_t index = 0;
        while (index < screen->bars.size() && normalised(word) != screen->bars[index].word) {
            ++index;
        }
        if (index == screen->bars.size()) {
            request.ignored.push_back(ignoring(item, std::string(screen->word) + " no tiene " +
                                                         word + " (tiene " + listed(barWords) +
                                                         ")"));
            continue;
        }
        const LinkBar& link = screen->bars[index];
        if (given[index]) {
            request.ignored.push_back(ignoring(item, std::string(link.word) + " ya se dio antes"));
            continue;
        }
        const Reading reading = positionOf(std::string_view(item).substr(equals + 1), link,
                                           laidOut->control<canvas::HScrollBar>(link.bar));
        if (!reading.problem.empty()) {
            request.ignored.push_back(ignoring(item, reading.problem));
            continue;
        }
        given[index] = reading.position;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i]) request.positions.push_back({&screen->bars[i], *given[i]});
    }
    return request;
}

std::vector<std::string> openSetup(Shell& shell, const SetupRequest& request) {
    std::vector<std::string> ignored = request.ignored;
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

std::string setupAddressOf(const canvas::Screen& screen) {
    return setupWordsOf(screen, '?', '&');
}

std::string setupArgumentsOf(const canvas::Screen& screen) {
    return setupWordsOf(screen, ' ', ' ');
}

std::string ignoredLine(const std::vector<std::string>& ignored) {
    std::string line;
    for (const std::string& phrase : ignored) line += (line.empty() ? "" : "; ") + phrase;
    return line.empty() ? line : line + ".";
}

}  // namespace shell
