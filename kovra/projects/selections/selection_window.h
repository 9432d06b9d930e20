#pragma once

#include <QStackedWidget>
#include <QTabBar>

#include "kovra/common/kovra_window.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/projects/selections/selections.h"
#include "platform/forms/forms.h"

namespace kovra {

// What tells the editor of live colour selections from the viewers of finalised and deleted ones.
struct SelectionMode {
    const DocumentKey& window;
    QString caption;
    const char* kind;   // the letters of the selections shown
    bool live = false;  // the editor: boxes, pickers, checks, numbering, delete, copy and convert
    bool prints = false;
    bool images = false;
    QString restoreQuestion;  // %1 takes the number; empty where nothing is restored
};

extern const SelectionMode kLiveSelections;
extern const SelectionMode kFinalSelections;
extern const SelectionMode kDeletedSelections;

// One window on the colour selections of one kind: the header, "Job Information" and a tab for each room with its
// lines. The tables are a master (CSel), its rooms (CSelLoc) and the lines of the current room (CSelLocDetail).
class SelectionWindow : public KovraWindow {
public:
    SelectionWindow(Office& office, const SelectionMode& mode, const std::optional<TranKey>& wanted);
    void Reopen(const std::optional<TranKey>& wanted);
    const SelectionMode& Mode() const { return mode_; }

private:
    // selection_window.cpp
    LayoutItem HeaderBoxes();
    LayoutItem JobPage();
    LayoutItem RoomPage();
    LayoutItem LowerButtons();
    void AddFields();
    void SetUpHeader();
    void SetUpLines();
    TranKey Key() const { return {tCSel.Get(CSel.TranNo), mode_.kind}; }
    bool HasNumber() const { return !tCSel.IsEmpty() && tCSel.Get(CSel.TranNo) != 0; }
    bool ManualNumber();
    void GoTo(const TranKey& key);
    void Find();
    void SaveAll();
    void Settle();
    void DeleteOrphans();
    void CreateTabs();
    void TabChosen(int index);
    void ShowRoomNotes();
    void EditRoomNotes();
    void ChooseRooms();
    void ShowImages();

    // selection_lines.cpp
    void ChooseProduct();
    void ChooseGrout();
    void AppendTextLine();
    void CalculatePrice(const Column<double>& price);
    void FollowPrice(const Column<double>& changed, bool inc);
    void CheckLine();
    void LineSaved();
    void MoveLine(Step direction);
    void Override();
    void ClearOverride();

    // selection_commands.cpp
    void AddPrintMenu();
    int BuilderPriceType();
    TranKey ReadyToPrint(bool focusCustomer = true);
    void EmailToCustomer();
    void EmailToClient();
    void Delete();
    void Copy();
    void Convert();
    void Restore();

    const SelectionMode& mode_;
    bool calcGST_ = false;       // the price pairs follow each other
    bool overrideOn_ = false;    // the customer's specifications are lifted
    bool detailInsert_ = false;  // the line just saved was a new product line
    bool copying_ = false;
    int lastLocation_ = 0;  // the room location of the line saved last
    int shownTab_ = 0;

    CompanyTable& tCSel = Table(CSel.iTranType);
    CompanyTable& tCSelLoc = DetailTable(CSelLoc, tCSel, {CSel.TranNo, CSel.TranType});
    CompanyTable& tDetail = DetailTable(CSelLocDetail, tCSelLoc, {CSelLoc.TranNo, CSelLoc.TranType, CSelLoc.CSLocId});

    NumberEdit eTranNo{"eTranNo", tCSel[CSel.TranNo], "#"};
    ListLookup eDebtorId{"eDebtorId", office_, Lists::Customers, tCSel[CSel.DebCredId]};
    ListLookup eClientId{"eClientId", office_, Lists::Clients, tCSel[CSel.ClientId]};
    DateEdit eTranDate{"eTranDate", tCSel[CSel.TranDate]};
    DateEdit eRequiredDate{"eRequiredDate", tCSel[CSel.RequiredDate]};
    ListLookup eStaff{"eStaff", office_, Lists::Staff, tCSel[CSel.StaffId]};
    ListLookup eBranch{"eBranch", office_, Lists::Branches, tCSel[CSel.BranchId]};
    ListLookup eLoyalty{"eLoyalty", office_, Lists::LoyaltyAccounts, tCSel[CSel.LoyaltyId]};
    ListLookup eSupervisor{"eSupervisor", office_, Lists::Supervisors, tCSel[CSel.SupervisorId]};

    TextEdit eLotAddress{"eLotAddress", tCSel[CSel.LotAddress]};
    TextEdit eExtraInfo{"eExtraInfo", tCSel[CSel.ExtraInfo]};
    MemoEdit eNotes{"eNotes", tCSel[CSel.Notes]};
    TextEdit eReference{"eReference", tCSel[CSel.Reference]};
    TextEdit eMoreInfo{"eMoreInfo", tCSel[CSel.MoreInfo]};

    QTabBar* tcLocations = nullptr;
    QStackedWidget* pages_ = nullptr;
    ComboBox eLayDirection{
        "eLayDirection", tCSelLoc[CSelLoc.LayDirection], {{"None", "N"}, {"Up", "U"}, {"Right", "R"}}};
    Button bNotes{"bNotes", "Notes", [this] { EditRoomNotes(); }};
    Grid gColSelTV{"gColSelTV", tDetail};
    Button sbUp{"sbUp", {}, [this] { MoveLine(Step::Prior); }};
    Button sbDown{"sbDown", {}, [this] { MoveLine(Step::Next); }};

    Button bSave{"bSave", "&Save", [this] { SaveAll(); }};
    Button bUndo{"bUndo", "&Undo"};
    Button bDelete{"bDelete", "&Delete", [this] { Delete(); }};
    Button bFind{"bFind", "&Find", [this] { Find(); }};
    Button bRestore{"bRestore", "Restore", [this] { Restore(); }};
    Button bLocations{"bLocations", "Choose Locations", [this] { ChooseRooms(); }};
    Button bImages{"bImages", mode_.live ? "Documents" : "Images", [this] { ShowImages(); }};
    Button bFinalise{"bFinalise", "Con&vert", [this] { Convert(); }};
    Button bPrint{"bPrint", "Print"};
    Menu pmPrint;
};

}  // namespace kovra
