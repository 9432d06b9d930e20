/*
 * Builds the two address groups for a record dialog and hooks into the saving of an account row.
 * SaveAsAccount itself only installs handlers, which run at each later post. They hold `company`,
 * `account` and `side` by reference, so all three must live as long as rows can be posted.
 */
#include "kovra/common/dialogs/account_forms.h"

#include "kovra/procs/accounts/account_records.h"

namespace kovra {

LayoutItem AccountAddresses(RecordDialog& dialog) {
    const auto address = [&](const AnyColumn& line1, const AnyColumn& line2, const AnyColumn& town,
                             const AnyColumn& postCode) {
        return Form{{"Address", dialog.Box(line1)},
                    {"", dialog.Box(line2)},
                    {"Town", dialog.Box(town)},
                    {"P Code", &dialog.Box(postCode)->SetWidth(10)}};
    };
    return SideBySide{
        Group{"Address", address(Debtors.Address1, Debtors.Address2, Debtors.Town, Debtors.PCode)},
        Group{"Postal Address", address(Debtors.PostAdd1, Debtors.PostAdd2, Debtors.PostTown, Debtors.PostPCode)},
    };
}

void SaveAsAccount(Company& company, CompanyTable& account, const AccountSide& side) {
    account.BeforePost += [&account] {
        if (account.Get(Debtors.Surname).isEmpty())
            RequireField(account[Debtors.Company], "A company or a surname must be entered.");
    };
    account.AroundPost = [&company, &account, &side](const Action& write) {
        NameCompanyAfterPerson(account);
        Transaction transaction(company);
        // A new row gets its id before it is written, because OpenAccount needs the id first.
        // Should a step throw, Commit is not reached.
        if (account.Inserting())
            account.Set(side.accountId, account.LastAutoIncValue() + 1);
        OpenAccount(company, side, account.Get(side.accountId));
        write();
        transaction.Commit();
    };
}

}  // namespace kovra
