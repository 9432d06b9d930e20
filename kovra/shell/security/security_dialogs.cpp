#include "kovra/shell/security/security_dialogs.h"

#include <QDropEvent>

#include "kovra/schema/tables.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

class UserDialog : public Window {
public:
    UserDialog(Company& company, std::optional<int> id) : Window("fUser", "Modify User"), company_(company), id_(id) {
        SetPreferredSize(380, 0);
        eName.setMaxLength(Users.User_Name.Size());
        Stack{
            Form{{"User Name", eName}, {"Password", ePassword.SetPassword()}, {"", cbEnabled}, {"", cbAdmin}},
            Buttons{bAnother, Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        bAnother.setVisible(!id);
        ShowUser();
        BeforeAccept += [this] { Save(); };
    }

    std::optional<int> Saved() const { return saved_; }

private:
    void ShowUser() {
        const Records user = company_.Find(Users, {id_.value_or(-1)});
        eName.SetValue(user.Get(Users.User_Name));
        ePassword.Clear();
        ePassword.setPlaceholderText(user ? "unchanged" : "");
        cbEnabled.SetChecked(!user || user.Get(Users.User_Enabled));
        cbAdmin.SetChecked(user.Get(Users.User_Admin));
    }

    void Save() {
        const QString name = eName.AsString().trimmed();
        if (name.isEmpty())
            eName.Refuse("Name field is Required.");
        Changes changes{
            {Users.User_Name, name}, {Users.User_Enabled, cbEnabled.Checked()}, {Users.User_Admin, cbAdmin.Checked()}};
        if (!ePassword.AsString().isEmpty())
            changes.emplace_back(Users.User_Password, StoredPassword(ePassword.AsString()));
        try {
            saved_ = Store(name, changes);
        } catch (const VQ_Error& taken) {
            eName.Refuse(taken.Message());
        } catch (const std::exception& error) {
            throw UserError("Unable to save current user.\n\n" + QString::fromUtf8(error.what()));
        }
    }

    int Store(const QString& name, const Changes& changes) {
        Transaction transaction(company_);
        for (const Records& namesake : company_.Range(Users.iUserName, {name})) {
            if (namesake.Get(Users.User_ID) != id_)
                throw VQ_Error("There is already a user with this name.");
        }
        Records user = company_.Find(Users, {id_.value_or(-1)});
        if (user)
            user.Update(changes);
        else
            user = company_.Insert(Users, changes);
        const int id = user.Get(Users.User_ID);
        transaction.Commit();
        return id;
    }

    void StartAnother() {
        Save();
        ShowUser();
        eName.Focus();
    }

    Company& company_;
    const std::optional<int> id_;
    std::optional<int> saved_;
    TextEdit eName{"eName"};
    TextEdit ePassword{"ePassword"};
    CheckBox cbEnabled{"cbEnabled", "Enabled"};
    CheckBox cbAdmin{"cbAdmin", "Administrative Rights"};
    Button bAnother{"bAnother", "&Another", [this] { StartAnother(); }};
};

class GroupDialog : public Window {
public:
    GroupDialog(Company& company, std::optional<int> id)
        : Window("fGroup", "Modify Group Information"), company_(company), id_(id) {
        SetPreferredSize(620, 460);
        eName.setMaxLength(Groups.Group_Name.Size());
        eName.SetValue(company.Lookup(Groups.Group_Name, {id.value_or(-1)}));
        const Action addOne = [this] { Grant(Current(lbComplete)); };
        const Action removeOne = [this] { Withdraw(Current(lbSelected)); };
        Stack{
            Form{{"Group Name", eName}},
            Across{
                Group{"Selected Access", lbSelected},
                Stack{
                    Stretch,
                    NewIconButton("sbAddOne", "go-previous", "Add", addOne),
                    NewIconButton("sbAddAll", "go-first", "Add all", [this] { Grant(Every(lbComplete)); }),
                    NewIconButton("sbRemoveOne", "go-next", "Remove", removeOne),
                    NewIconButton("sbRemoveAll", "go-last", "Remove all", [this] { Withdraw(Every(lbSelected)); }),
                    Stretch,
                },
                Group{"Complete List", lbComplete},
            },
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        lbComplete.Activated += addOne;
        lbSelected.Dropped += addOne;
        lbSelected.Activated += removeOne;
        BeforeAccept += [this] { SaveName(); };

        lbComplete.Fill(NamesIn(company, Access.Access_Name, Access.Access_ID));
        ShowRights();
    }

private:
    static Values Current(const AccessList& list) { return list.HasItem() ? Values{list.CurrentValue()} : Values{}; }

    static Values Every(const AccessList& list) {
        Values ids;
        for (int index = 0; index < list.count(); ++index)
            ids.push_back(list.ValueAt(index));
        return ids;
    }

    void SaveName() {
        const Changes name{{Groups.Group_Name, eName.AsString()}};
        if (Records group = company_.Find(Groups, {id_.value_or(-1)}))
            group.Update(name);
        else
            id_ = company_.Insert(Groups, name).Get(Groups.Group_ID);
    }

    void Grant(const Values& rights) {
        if (rights.empty())
            return;
        if (!id_)
            SaveName();
        const WaitCursor busy;
        Transaction transaction(company_);
        for (const Value& right : rights) {
            if (!company_.Exists(GrpColl, {*id_, right}))
                company_.Insert(GrpColl, {{GrpColl.Group_ID, *id_}, {GrpColl.Access_ID, right.AsInteger()}});
        }
        transaction.Commit();
        ShowRights();
    }

    void Withdraw(const Values& rights) {
        Transaction transaction(company_);
        for (const Value& right : rights) {
            if (Records grant = company_.Find(GrpColl, {*id_, right}))
                grant.Delete();
        }
        transaction.Commit();
        ShowRights();
    }

    void ShowRights() {
        Choices rights;
        for (const Records& grant : company_.Range(GrpColl, {id_.value_or(-1)})) {
            const int id = grant.Get(GrpColl.Access_ID);
            const Records right = company_.Find(Access, {id});
            rights.emplace_back(right ? right.Get(Access.Access_Name) : "Error", id);
        }
        lbSelected.Fill(rights);
    }

    Company& company_;
    std::optional<int> id_;
    TextEdit eName{"eName"};
    AccessList lbSelected{"lbSelected"};
    AccessList lbComplete{"lbComplete"};
};

}  // namespace

AccessList::AccessList(const QString& name) : ListBox(name) {
    setDragDropMode(DragDrop);
    setDropIndicatorShown(false);
    DoubleClicked += [this] { Activated(); };
    OnKey(Qt::Key_Return, [this] { Activated(); });
}

void AccessList::Fill(Choices items) {
    std::ranges::stable_sort(
        items, [](const Choice& a, const Choice& b) { return a.text.compare(b.text, Qt::CaseInsensitive) < 0; });
    const int place = currentRow();
    Clear();
    for (const Choice& item : items)
        Add(item.text, item.value);
    setCurrentRow(std::min(place, count() - 1));
}

void AccessList::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void AccessList::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->setAccepted(Dropped && event->source() != this && dynamic_cast<AccessList*>(event->source()));
}

void AccessList::dropEvent(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    RunLater(*this, [this] { Dropped(); });
}

Choices NamesIn(Company& company, const TableColumn<QString>& name, const Column<int>& id) {
    Choices names;
    for (const Records& row : company.All(name.Table()))
        names.emplace_back(row.Get(name), row.Get(id));
    return names;
}

std::optional<int> EditUser(Company& company, std::optional<int> id) {
    UserDialog dialog(company, id);
    dialog.ShowModal();
    return dialog.Saved();
}

void EditGroup(Company& company, std::optional<int> id) {
    GroupDialog(company, id).ShowModal();
}

}  // namespace kovra
