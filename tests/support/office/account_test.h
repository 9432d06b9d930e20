#pragma once

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/accounts/allocations.h"
#include "platform/core/format.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {

// What tells the tests of a customer's money from those of a supplier's.
struct AccountKind {
    const kovra::AccountSide& side;
    int (*add)(kovra::Company& company, const QString& name, const kovra::Changes& more);
    const kovra::DialogKey<std::optional<kovra::TranKey>, int>& payment;
    const char* accountBox;
    const char* staff;  // typed into a payment too, where not null
    const char* openingBalances;
    // What the ledger shows of a row before its amount.
    const kovra::TableColumn<QString>& ledgerText;
};

// One account, named `name` and chosen by typing `typed`, and what the tests of its money do and read back.
class AccountTest : public OfficeTest {
protected:
    AccountTest(const AccountKind& kind, const QString& name, const QString& typed)
        : kind_(kind), typed_(typed), account_(kind.add(company, name, {})) {}

    // A new payment of the amount, by cash, not yet saved.
    Robot& EnterPayment(const QString& amount) {
        Ask(kind_.payment).Fill(kind_.accountBox, typed_).Fill("Amount", amount).Fill("eReceiptType", "Cash");
        return kind_.staff ? user.Fill("eStaff", kind_.staff) : user;
    }
    // In the payment dialog: gives the first open document what it owes.
    Robot& AllocateToFirst() { return user.Click("bAllocate").Press(Qt::Key_Return).Click("OK"); }

    // In the ageing dialog, and agrees to every question.
    Robot& StartAgeing() {
        return user.Click("bStart")
            .Answer("Have you printed the monthly statements ?", Yes)
            .Answer("Have you done a backup ?", Yes)
            .Answer(QString("Age the %1 system now ?").arg(kind_.side.noun), Yes);
    }
    // Current, 30, 60 and 90 days, each followed by Tab; the window stays open.
    Robot& EnterOpeningBalances(const QStringList& amounts) {
        Run(kind_.openingBalances);
        for (const QString& amount : amounts)
            user.Keys(amount).Press(Qt::Key_Tab);
        return user;
    }

    // Each row of the account's ledger as "text amount balance".
    QStringList Ledger() {
        QStringList rows;
        for (const kovra::Records& row : company.Range(kind_.side.ledger, {account_})) {
            rows << QString("%1 %2 %3")
                        .arg(row.Get(kind_.ledgerText))
                        .arg(row.Get(kovra::DebtorLedger.Amount))
                        .arg(row.Get(kovra::DebtorLedger.Balance));
        }
        return rows;
    }
    // The documents of this kind, of any account, each as "date total"; by default the final adjustments.
    QStringList Adjustments(const char* kind = nullptr) {
        QStringList rows;
        for (const kovra::Records& row : company.All(kovra::Tran)) {
            if (row.Get(kovra::Tran.TranType) == (kind ? kind : kind_.side.finalAdjustment)) {
                rows << platform::DateToStr(row.Get(kovra::Tran.TranDate)) + ' ' +
                            QString::number(row.Get(kovra::Tran.TranTotal));
            }
        }
        return rows;
    }
    double Owing(const kovra::TranKey& document) { return kovra::LeftOwing(company, document); }
    bool FullyPaid(const kovra::TranKey& document) { return company.Lookup(kovra::Tran.FullyPaid, document); }
    int Count(const char* kind) {
        int count = 0;
        for (const kovra::Records& row : company.All(kovra::Tran))
            count += row.Get(kovra::Tran.TranType) == kind;
        return count;
    }

private:
    const AccountKind& kind_;
    const QString typed_;

protected:
    const int account_;
};

}  // namespace testing_support
