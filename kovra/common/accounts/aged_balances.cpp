/*
 * Shows an account's balance by age in read-only boxes, with a total where the forward amount is
 * included. The constructor makes one box for each age shown and keeps it in boxes_; Show then
 * fills those boxes from the account's row of balances.
 */
#include "kovra/common/accounts/aged_balances.h"

#include <QVBoxLayout>

#include "platform/core/xprocs.h"

namespace kovra {

QString AgeCaption(Age age) {
    // Indexed by the value of Age, so the captions must stay in the order of its enumerators.
    constexpr const char* kCaptions[] = {"Forward", "Current", "30 Days", "60 Days", "90 Days"};
    return kCaptions[static_cast<int>(age)];
}

MoneyEdit* ShownAmount(const QString& name) {
    auto* box = new MoneyEdit(name);
    box->SetReadOnly();
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

AgedBalances::AgedBalances(Company& company, const AccountSide& side, const QString& title, bool withForward)
    : company_(company), side_(side) {
    Form form;
    for (const Age age : kAges) {
        if (withForward || age != Age::Forward)
            form.Add({AgeCaption(age), boxes_[age] = ShownAmount(QString("e") + BalanceColumn(age).Name())});
    }
    if (withForward)
        form.Add({"Total", total_ = ShownAmount("eTotal")});
    Stack{Group{title, Stack{form, Stretch}}}.AttachTo(this);
    layout()->setContentsMargins({});
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void AgedBalances::Show(int accountId) {
    const Records balances = company_.Find(side_.balances, {accountId});
    double total = 0;
    for (const auto& [age, box] : boxes_) {
        box->SetValue(balances.Get(BalanceColumn(age)));
        // Adds up the boxes rather than the columns, so the total agrees with what is shown.
        total += box->AsFloat();
    }
    if (total_)
        total_->SetValue(Round2(total));
}

}  // namespace kovra
