// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a simulation picture's context menu, in their order, as both bindings show them:
// the web page adds the link to the shown set-up, which the desktop has no address for.
#pragma once

namespace canvas {

enum class PictureMenuEntry { CopyLink, CopyData, SaveData, CopyPicture, SavePicture, ShowGraph };

struct PictureMenuText {
    PictureMenuEntry entry;
    const char* text;
    bool webOnly;
};

inline constexpr PictureMenuText kPictureMenu[] = {
    {PictureMenuEntry::CopyLink, "Copiar enlace", true},
    {PictureMenuEntry::CopyData, "Copiar datos", false},
    {PictureMenuEntry::SaveData, "Guardar datos…", false},
    {PictureMenuEntry::CopyPicture, "Copiar imagen", false},
    {PictureMenuEntry::SavePicture, "Guardar imagen…", false},
    {PictureMenuEntry::ShowGraph, "Ver gráfica", false},
};

}  // namespace canvas
