#include "kovra/shell/security/security_setup.h"

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/security/security_dialogs.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

bool ConfirmDeletion(const QString& name) {
    return MsgBox({MessageKind::Warning, "Warning", "Confirm deletion of " + name, {Reply::Yes, Reply::No}}) ==
           Reply::Yes;
}

// Deletes the rows that hold all of `values`.
void DeleteWhere(Company& company, const TableSchema& table, const Changes& values) {
    std::vector<Key> keys;
    for (const Records& row : company.All(table)) {
        auto& data = static_cast<CompanyTable&>(row.Data());
        if (!std::ranges::all_of(values, [&](const Change& c) { return data.FieldOf(c.column).AsValue() == c.value; }))
            continue;
        Key& key = keys.emplace_back();
        for (int part = 0; part < data.IndexFieldCount(); ++part)
            key.push_back(data.IndexField(part).AsValue());
    }
    for (const Key& key : keys)
        company.Find(table, key).Delete();
}

class SecuritySetup : public Window {
public:
    explicit SecuritySetup(Company& company) : Window("fConfig", "Security Setup"), company_(company) {
        SetPreferredSize(700, 480);
        pcLists.Add("Groups", Stack{lbGroups, Buttons{sbAddGroup, sbEditGroup, sbDelGroup}});
        pcLists.Add("Constants", Stack{lbConstants, Buttons{sbAccAdd, sbAccEdit, sbAccDel}});
        Stack{
            Group{"User Name", Across{dblkUserName.SetWidth(40), sbAddUser, sbEditUser, sbDelUser}},
            Across{
                Group{"Security Access for User", lbUsrAccess},
                Stack{
                    Stretch,
                    NewIconButton("sbAddAccess", "go-previous", "Give to the user", [this] { Give(); }),
                    NewIconButton("sbDelAccess", "go-next", "Take from the user", [this] { TakeAway(); }),
                    Stretch,
                },
                pcLists,
            },
            Buttons{OkButton()},
        }
            .AttachTo(this);
        for (Button* button : {&sbAccAdd, &sbAccEdit, &sbAccDel})
            button->setVisible(company.User().IsSupervisor());
        for (Button* button : {&sbDelUser, &sbDelGroup, &sbAccDel})
            button->SetIcon("edit-delete");

        dblkUserName.Changed += [this] { ShowUserAccess(); };
        lbGroups.Activated += [this] { Give(); };
        lbConstants.Activated += [this] { Give(); };
        lbUsrAccess.Dropped += [this] { Give(); };
        lbUsrAccess.Activated += [this] { TakeAway(); };
        ShowAll();
    }

private:
    bool HasUser() const { return !dblkUserName.IsEmpty(); }
    int UserId() const { return dblkUserName.AsInteger(); }

    void ShowAll() {
        lbGroups.Fill(NamesIn(company_, Groups.Group_Name, Groups.Group_ID));
        lbConstants.Fill(NamesIn(company_, Access.Access_Name, Access.Access_ID));
        ShowUserAccess();
    }

    // An item's value is the number of a right, or the negative of a group's.
    void ShowUserAccess() {
        Choices held;
        for (const Records& grant : company_.Range(UserAcc, {HasUser() ? UserId() : -1})) {
            const int id = grant.Get(UserAcc.Access_ID);
            if (grant.Get(UserAcc.Type) == UserAcc.kGroup)
                held.emplace_back('(' + NameOf(Groups.Group_Name, id) + ')', -id);
            else
                held.emplace_back(NameOf(Access.Access_Name, id), id);
        }
        lbUsrAccess.Fill(held);
    }

    QString NameOf(const TableColumn<QString>& name, int id) {
        const Records row = company_.Find(name.Table(), {id});
        return row ? row.Get(name) : "**Error**";
    }

    // Users -----------------------------------------------------------------------------------------------------------

    void ChangeUser(std::optional<int> id) {
        if (const std::optional<int> saved = EditUser(company_, id))
            ChooseUser(*saved);
    }

    void ChooseUser(const Value& id) {
        dblkUserName.List().Refresh();
        dblkUserName.Clear();
        dblkUserName.SetValue(id);
    }

    void DeleteUser() {
        if (!HasUser() || !ConfirmDeletion(dblkUserName.Text()))
            return;
        Transaction transaction(company_);
        DeleteWhere(company_, UserAcc, {{UserAcc.User_ID, UserId()}});
        DeleteWhere(company_, Users, {{Users.User_ID, UserId()}});
        transaction.Commit();
        ChooseUser({});
    }

    void Give() {
        const bool group = pcLists.currentIndex() == 0;
        const AccessList& list = group ? lbGroups : lbConstants;
        const char* type = group ? UserAcc.kGroup : UserAcc.kRight;
        if (!HasUser() || !list.HasItem() || company_.Exists(UserAcc, {UserId(), list.CurrentId(), type}))
            return;
        company_.Insert(UserAcc,
                        {{UserAcc.User_ID, UserId()}, {UserAcc.Access_ID, list.CurrentId()}, {UserAcc.Type, type}});
        ShowUserAccess();
    }

    void TakeAway() {
        const int id = lbUsrAccess.CurrentId();
        if (Records grant = company_.Find(UserAcc, {UserId(), std::abs(id), id < 0 ? UserAcc.kGroup : UserAcc.kRight}))
            grant.Delete();
        ShowUserAccess();
    }

    // Groups and rights -----------------------------------------------------------------------------------------------

    void ChangeGroup(std::optional<int> id) {
        EditGroup(company_, id);
        ShowAll();
    }

    void DeleteGroup() {
        if (!lbGroups.HasItem() || !ConfirmDeletion(lbGroups.CurrentText()))
            return;
        const int id = lbGroups.CurrentId();
        Transaction transaction(company_);
        DeleteWhere(company_, Groups, {{Groups.Group_ID, id}});
        DeleteWhere(company_, UserAcc, {{UserAcc.Access_ID, id}, {UserAcc.Type, UserAcc.kGroup}});
        DeleteWhere(company_, GrpColl, {{GrpColl.Group_ID, id}});
        transaction.Commit();
        ShowAll();
    }

    // Empty when the user gives none.
    QString AskForNewLabel(const QString& title, const QString& present, const QString& ifTaken) {
        const QString label = teInputBox(title, "Access Label", present).value_or(QString());
        if (!label.isEmpty() && company_.Exists(Access.iAccessName, {label}))
            throw UserError(ifTaken);
        return label;
    }

    void AddRight() {
        const QString label = AskForNewLabel("Add New Access Constant", {}, "Duplicate Access Constant, Add Failed.");
        if (!label.isEmpty())
            company_.Insert(Access, {{Access.Access_Name, label}});
        ShowAll();
    }

    void RenameRight() {
        if (!lbConstants.HasItem())
            return;
        const QString label = AskForNewLabel("Edit Access Constant", lbConstants.CurrentText(),
                                             "Duplicate Access Constant, Change Failed");
        if (Records right = company_.Find(Access, {lbConstants.CurrentId()}); right && !label.isEmpty())
            right.Update({{Access.Access_Name, label}});
        ShowAll();
    }

    void DeleteRight() {
        if (!lbConstants.HasItem() || !ConfirmDeletion(lbConstants.CurrentText()))
            return;
        const int id = lbConstants.CurrentId();
        Transaction transaction(company_);
        DeleteWhere(company_, Access, {{Access.Access_ID, id}});
        DeleteWhere(company_, UserAcc, {{UserAcc.Access_ID, id}, {UserAcc.Type, UserAcc.kRight}});
        DeleteWhere(company_, GrpColl, {{GrpColl.Access_ID, id}});
        transaction.Commit();
        ShowAll();
    }

    Company& company_;
    CompanyTable tUsers{company_, Users.iUserName};
    LookupBox dblkUserName{"dblkUserName", std::make_shared<LookupList>(tUsers, Users.User_ID, Users.User_Name)};
    Button sbAddUser{"sbAddUser", "Add", [this] { ChangeUser(std::nullopt); }};
    Button sbEditUser{"sbEditUser", "Edit", [this] { HasUser() ? ChangeUser(UserId()) : void(); }};
    Button sbDelUser{"sbDelUser", "Del", [this] { DeleteUser(); }};
    AccessList lbUsrAccess{"lbUsrAccess"};
    Tabs pcLists{"pcLists"};
    AccessList lbGroups{"lbGroups"};
    Button sbAddGroup{"sbAddGroup", "Add", [this] { ChangeGroup(std::nullopt); }};
    Button sbEditGroup{"sbEditGroup", "Edit",
                       [this] { lbGroups.HasItem() ? ChangeGroup(lbGroups.CurrentId()) : void(); }};
    Button sbDelGroup{"sbDelGroup", "Del", [this] { DeleteGroup(); }};
    AccessList lbConstants{"lbConstants"};
    Button sbAccAdd{"sbAccAdd", "Add", [this] { AddRight(); }};
    Button sbAccEdit{"sbAccEdit", "Edit", [this] { RenameRight(); }};
    Button sbAccDel{"sbAccDel", "Del", [this] { DeleteRight(); }};
};

}  // namespace

bool Configure(Company& company) {
    if (!company.User().UserAdmin())
        return false;
    SecuritySetup(company).ShowModal();
    return true;
}

}  // namespace kovra
