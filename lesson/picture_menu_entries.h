// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a simulation picture's context menu, in their order, as both bindings show them:
// the web page adds the link to the shown set-up, which the desktop has no address for.
#pragma once

namespace canvas {

enum class PictureMenuEntry {
    CopyLink,
    CopyData,
    SaveData,
    CopyPicture,
    SavePicture,
    ShowGraph,
    ShowSeries,
    CopySeries,
    SaveSeries,
    ClearSeries
};

struct PictureMenuText {
    PictureMenuEntry entry;
    const char* text;
    bool webOnly;
    // Disabled until the screen has started a run: before it there is no data.
    bool needsRun;
    // A separator follows the entry, between the data's, the picture's, the graph's and the
    // series'.
    bool separatorAfter;
    // Disabled while the screen's series of runs is empty.
    bool needsSeries = false;
};

inline constexpr PictureMenuText kPictureMenu[] = {
    {PictureMenuEntry::CopyLink, "Copiar enlace", true, false, false},
    {PictureMenuEntry::CopyData, "Copiar datos", false, true, false},
    {PictureMenuEntry::SaveData, "Guardar datos…", false, true, true},
    {PictureMenuEntry::CopyPicture, "Copiar imagen", false, false, false},
    {PictureMenuEntry::SavePicture, "Guardar imagen…", false, false, true},
    {PictureMenuEntry::ShowGraph, "Ver gráfica", false, false, true},
    {PictureMenuEntry::ShowSeries, "Ver serie", false, false, false},
    {PictureMenuEntry::CopySeries, "Copiar serie", false, false, false, true},
    {PictureMenuEntry::SaveSeries, "Guardar serie…", false, false, false, true},
    {PictureMenuEntry::ClearSeries, "Vaciar serie", false, false, false, true},
};

// What tells the user that the picture has this menu: the picture's tooltip, and on the page its
// description for screen readers too.
inline constexpr const char* kPictureMenuHint =
    "Clic derecho en el dibujo (o pulsación larga, o la tecla de menú): datos, imagen, gráfica y "
    "serie";

}  // namespace canvas
