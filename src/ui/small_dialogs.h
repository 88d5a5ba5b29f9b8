// The credits dialog and the list of textures the car archive lacks: both
// live for the whole run, are shown without blocking the window, and their
// OK button hides them.
#pragma once

#include "wad/missing_textures.h"

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;

namespace pitwright {

class CreditsDialog : public QDialog {
public:
    explicit CreditsDialog(QWidget* parent = nullptr);

protected:
    // Tall enough for the wrapped text in the font it is shown in.
    void showEvent(QShowEvent* event) override;
};

class MissingTexturesDialog : public QDialog {
public:
    explicit MissingTexturesDialog(QWidget* parent = nullptr);
    // Replaces the lines ("texture;carshape") and shows the dialog in front.
    void showList(const std::vector<MissingTextureRow>& rows);
    QTreeWidget* list() const { return m_list; }

private:
    QTreeWidget* m_list;
};

} // namespace pitwright
