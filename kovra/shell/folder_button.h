#pragma once

#include "platform/forms/editors/line_editor.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

// Gives a box that holds a path a button, and F3, for choosing the folder.
inline void AddFolderButton(platform::LineEditor& box, const QString& title) {
    box.AddButton("document-open-folder", title, Qt::Key_F3, [&box, title] {
        if (const std::optional<QString> folder = platform::ChooseFolder(title, box.Text()))
            box.SetValue(*folder);
    });
}

}  // namespace kovra
