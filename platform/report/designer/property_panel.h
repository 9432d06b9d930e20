#pragma once

#include <QScrollArea>
#include <functional>
#include <optional>
#include <vector>

#include "platform/report/design/properties.h"
#include "platform/report/designer/draft.h"

namespace platform::report {

// The properties of what is selected, each in an editor named after its key. Every change applies at once, to all
// selected items that have the property.
class PropertyPanel : public QScrollArea {
public:
    PropertyPanel(Draft& draft, QStringList datasets);

    // Puts the cursor in the editor of the selected item's content.
    void EditContent();

private:
    void Refresh();
    template <typename Owner>
    void Build(const QString& title, const std::vector<Property<Owner>>& properties,
               std::function<const Owner&()> shown, std::function<std::vector<Owner*>(Draft::State&)> selected);

    Draft& draft_;
    QStringList datasets_;
    Subscription changed_;
    QString builtFor_;                          // the title of the editors on show
    std::vector<std::function<void()>> shows_;  // each puts the present value in its editor
};

// Asks for a picture file and gives its bytes; nothing when cancelled. Throws UserError when it holds no picture.
std::optional<QByteArray> AskForPicture();

}  // namespace platform::report
