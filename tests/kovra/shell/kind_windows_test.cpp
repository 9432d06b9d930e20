#include "kovra/common/kind_windows.h"

#include <any>
#include <map>

#include "kovra/common/documents/document_window.h"
#include "kovra/projects/selections/selection_window.h"
#include "kovra/shell/all_windows.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

// Enquiries open a document in the window that kind_windows.cpp gives its letters; each window on documents is
// registered with the policy, or the mode, of the letters that it shows. A kind given a window there that does not show
// it, or shown by a registered window that enquiries cannot reach, fails here.
class KindWindows : public OfficeTest {
protected:
    KindWindows() { RegisterAllWindows(registry); }

    // The letters that each registered window on documents shows, by its key. Each is opened as a menu opens it, on
    // no document, and closed again.
    std::map<QString, QStringList> LettersShown() {
        std::map<QString, QStringList> shown;
        for (const QString& name : registry.Names()) {
            const std::string key = name.toStdString();
            bool opened = false;
            user.Do([&] {
                try {
                    office.Open(DocumentKey{key.c_str()}, std::nullopt);
                    opened = true;
                } catch (const std::bad_any_cast&) {
                    // It takes no document.
                }
            });
            if (!opened)
                continue;
            platform::Window* window = office.OpenWindow(name);
            if (const auto* documents = dynamic_cast<const DocumentWindow*>(window))
                shown[name] = QStringList{documents->Policy().kind} + documents->Policy().alsoShown;
            else if (const auto* selections = dynamic_cast<const SelectionWindow*>(window))
                shown[name] = {selections->Mode().kind};
            user.Do([window] { window->close(); });
            EXPECT_EQ(user.Message(), "") << key;
        }
        return shown;
    }
};

// The kinds that enquiries do not open by their letters: their windows are opened from the menus alone.
const QStringList kOpenedOtherwise{
    TranKind::DeletedEstimate,       TranKind::PortalOrder,           TranKind::DeletedPortalOrder,
    TranKind::DeletedOrder,          TranKind::DeletedCustomerCredit, TranKind::SupplierCredit,
    TranKind::MultipleTransfer,      TranKind::CompleteTransfer,      TranKind::FinalStockTransfer,
    TranKind::FinalMultipleTransfer, TranKind::FinalCompleteTransfer, TranKind::DeletedColourSelection,
    TranKind::ProblemCosting,        TranKind::FinalProblemCosting,
};

TEST_F(KindWindows, EachKindOpensInARegisteredWindowOfItsLettersAndEachShownKindIsReached) {
    const std::map<QString, QStringList> shown = LettersShown();
    for (const DocumentKind* kind : DocumentKinds()) {
        for (const KindState* state : {&kind->live, &kind->final, &kind->deleted}) {
            if (!state->letters)
                continue;
            const QString letters = state->letters;
            SCOPED_TRACE(letters.toStdString());
            const DocumentKey* window = WindowOfKind(letters);
            const bool otherwise = kOpenedOtherwise.contains(letters);
            if (window) {
                EXPECT_FALSE(otherwise);
                ASSERT_TRUE(shown.contains(window->name)) << window->name << " is no registered window on documents";
                EXPECT_TRUE(shown.at(window->name).contains(letters)) << window->name << " shows other kinds";
            }
            const bool inSomeWindow =
                std::ranges::any_of(shown, [&](const auto& kinds) { return kinds.second.contains(letters); });
            EXPECT_EQ(otherwise || window, inSomeWindow) << "the letters are shown, but no enquiry reaches them";
        }
    }
}

}  // namespace
}  // namespace testing_support
