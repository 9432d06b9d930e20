#pragma once

#include <map>

#include "kovra/procs/accounts/periods.h"
#include "platform/forms/forms.h"

namespace kovra {

// An account's balance by age, to look at.
class AgedBalances : public QWidget {
public:
    // Without the amount posted forward there is no total either.
    AgedBalances(Company& company, const AccountSide& side, const QString& title, bool withForward = true);

    void Show(int accountId);

private:
    Company& company_;
    const AccountSide& side_;
    std::map<Age, MoneyEdit*> boxes_;
    MoneyEdit* total_ = nullptr;
};

QString AgeCaption(Age age);

// An amount that is only shown, and passed over by Tab.
MoneyEdit* ShownAmount(const QString& name);

}  // namespace kovra
