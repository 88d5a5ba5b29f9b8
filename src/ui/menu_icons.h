// The main menu's 18 x 18 icons, drawn by the program itself.
#pragma once

#include <QIcon>

namespace pitwright {

enum class MenuIcon {
    LoadTeam,
    SaveTeam,
    LoadPerformance,
    SavePerformance,
    Quit,
    DefaultAll,
    ChangeCarsWad,
    ChangeGamePath,
    ChangeImagesPath,
    About,
    Undo,
    Redo,
    RestoreOriginals
};

QIcon menuIcon(MenuIcon which);

// The program's own picture: a car seen from above on a track-grey ground.
QPixmap carPicture(int size);

} // namespace pitwright
