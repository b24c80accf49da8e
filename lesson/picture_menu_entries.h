// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a simulation picture's context menu, in their order, as both bindings show them,
// and what each says once it has copied.
#pragma once

namespace canvas {

enum class PictureMenuEntry {
    CopyLink,
    CopyData,
    SaveData,
    CopyPicture,
    SavePicture,
    ShowGraph,
    PrintSheet,
    ShowSeries,
    CopySeries,
    SaveSeries,
    ClearSeries
};

struct PictureMenuText {
    PictureMenuEntry entry;
    const char* text;
    // Disabled until the screen has started a run: before it there is no data.
    bool needsRun;
    // A separator follows the entry, between the data's, the picture's, the graph's and the
    // worksheet's, and the series'.
    bool separatorAfter;
    // Disabled while the screen's series of runs is empty.
    bool needsSeries = false;
};

inline constexpr PictureMenuText kPictureMenu[] = {
    {PictureMenuEntry::CopyLink, "Copiar enlace", false, false},
    {PictureMenuEntry::CopyData, "Copiar datos", true, false},
    {PictureMenuEntry::SaveData, "Guardar datos…", true, true},
    {PictureMenuEntry::CopyPicture, "Copiar imagen", false, false},
    {PictureMenuEntry::SavePicture, "Guardar imagen…", false, true},
    {PictureMenuEntry::ShowGraph, "Ver gráfica", false, false},
    {PictureMenuEntry::PrintSheet, "Imprimir hoja…", true, true},
    {PictureMenuEntry::ShowSeries, "Ver serie", false, false},
    {PictureMenuEntry::CopySeries, "Copiar serie", false, false, true},
    {PictureMenuEntry::SaveSeries, "Guardar serie…", false, false, true},
    {PictureMenuEntry::ClearSeries, "Vaciar serie", false, false, true},
};

// What a copying entry says once the clipboard holds its copy, briefly, beside the picture; null for
// an entry that copies nothing.
constexpr const char* copiedText(PictureMenuEntry entry) {
    switch (entry) {
        case PictureMenuEntry::CopyLink:
            return "Enlace copiado.";
        case PictureMenuEntry::CopyData:
            return "Datos copiados.";
        case PictureMenuEntry::CopyPicture:
            return "Imagen copiada.";
        case PictureMenuEntry::CopySeries:
            return "Serie copiada.";
        default:
            return nullptr;
    }
}

// What tells the user that the picture has this menu: the picture's tooltip on both sides, and on
// the page its description for screen readers too. A touch screen shows no tooltip; there a long
// press opens the menu.
inline constexpr const char* kPictureMenuHint =
    "Clic derecho en el dibujo o tecla de menú: enlace, datos, imagen, gráfica y serie";

}  // namespace canvas
