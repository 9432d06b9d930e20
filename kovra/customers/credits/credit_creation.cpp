// A credit for the ticked lines of an order or invoice.

#include <QScopeGuard>

#include "kovra/common/kovra_window.h"
#include "kovra/customers/credits/credits.h"
#include "kovra/posting/documents/document_changes.h"

namespace kovra {
namespace {

// Offers the lines of source_ to tick. OK runs Create through BeforeAccept, which leaves the new
// credit's key in credit_, so Credit() has a use only after ShowModal has returned true.
class CreditCreation : public KovraWindow {
public:
    CreditCreation(Office& office, const TranKey& source)
        : KovraWindow(office, Windows::CreditFromDocument.name, "Credit Creation"), source_(source) {
        lbDetails.SetTabStops({10, 26});
        for (const Records& line : company_.Range(TranDetail, source)) {
            // The cells are joined with tabs, so simplified() turns tabs and line breaks within
            // the description into single spaces; a tab left in it would start another column.
            const QStringList cells{QString::number(line.Get(TranDetail.StockId)), line.Get(TranDetail.Shade),
                                    line.Get(TranDetail.Description).simplified()};
            // The line number goes along as the row's value, which is how Create learns from
            // CheckedValues which lines were ticked.
            lbDetails.Add(cells.join('\t'), line.Get(TranDetail.LineNo));
        }
        lbDetails.setCurrentRow(0);
        BeforeAccept += [this] { Create(); };

        Stack all{"Tick the lines that come back."};
        all.Add(lbDetails, 1);
        all.Add(pb);
        all.Add(Buttons{bAll, bNone, Stretch, OkButton(), CancelButton()});
        all.AttachTo(this);
        pb.hide();
        SetPreferredSize(600, 360);
    }

    TranKey Credit() const { return credit_; }

private:
    void Create() {
        std::vector<int> lineNos;
        for (const Value& lineNo : lbDetails.CheckedValues())
            lineNos.push_back(lineNo.AsInteger());
        try {
            const WaitCursor wait;
            // Hides the bar on success and on failure alike. It runs as the try block is left, so
            // the bar is gone before the message in the handler appears.
            const QScopeGuard done([this] { pb.hide(); });
            pb.show();
            pb.Start(static_cast<int>(lineNos.size()));
            credit_ = CreateCreditFrom(company_, source_, lineNos, [this] { pb.Step(); });
        } catch (const std::exception&) {
            Information("An error occured during the credit creation.");
            // Thrown on after the message, so that the failure is not taken for a credit that was
            // made.
            throw;
        }
    }

    const TranKey source_;
    TranKey credit_;
    CheckList lbDetails{"lbDetails"};
    ProgressBar pb{"pb"};
    Button bAll{"bAll", "All", [this] { lbDetails.CheckAll(true); }};
    Button bNone{"bNone", "None", [this] { lbDetails.CheckAll(false); }};
};

}  // namespace

void RegisterCreditCreation(WindowRegistry& registry) {
    // Registered as a function, not as a dialog class, because a step follows OK: the new credit
    // is opened in its editor. Cancelling gives no result and opens nothing.
    registry.Add(Windows::CreditFromDocument, [](Office& office, const TranKey& source) -> std::optional<Nothing> {
        CreditCreation dialog(office, source);
        if (!dialog.ShowModal())
            return std::nullopt;
        office.Open(Windows::CustomerCredit, dialog.Credit());
        return Nothing{};
    });
}

}  // namespace kovra
