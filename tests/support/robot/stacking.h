#pragma once

#include <QList>
#include <QWidget>

namespace testing_support {

// The program's top-level windows in the order the desktop stacks them. Offscreen there is no window manager to keep
// it, so it is kept here, from the start of the application: a window comes to the front when it is shown, raised or
// made active, as a window manager puts it there.
class Stacking {
public:
    // The front one first; hidden windows keep their place until they come to the front again.
    static QList<QWidget*> FrontFirst();
};

}  // namespace testing_support
