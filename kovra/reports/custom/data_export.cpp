/*
 * Runs a wizard that writes company data to a text file in a chosen format. The editors on its
 * pages hold the settings; Load fills them from a named definition in an ini file and Save writes
 * them back. DoExport gathers the ticked columns and the format and leaves the writing to
 * WriteExport. The name of the current definition and the kind of data it was stored for are
 * shared by these steps, and decide whether the stored field ticks apply.
 */
#include "kovra/reports/custom/data_export.h"

#include <QDir>

#include "kovra/common/office.h"
#include "kovra/reports/custom/export_kinds.h"
#include "platform/core/clock.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"
#include "platform/forms/controls/button.h"
#include "platform/forms/controls/containers.h"
#include "platform/forms/controls/list_box.h"
#include "platform/forms/controls/progress.h"
#include "platform/forms/editors/check_box.h"
#include "platform/forms/editors/label.h"
#include "platform/forms/editors/lookup_box.h"
#include "platform/forms/editors/text_edit.h"
#include "platform/forms/window/layout.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

// The section that lists the definitions: its keys are running numbers and its values are names.
// Each name is in turn a section with the settings, and the name followed by " - Fields" is one
// with the ticks.
constexpr char kListSection[] = "Data Export Files";
// These numbers follow the order in which the constructor adds the pages, counted from 0. A page
// put in between shifts those after it, so the constants must change with it.
constexpr int kLoadPage = 1;
constexpr int kFieldsPage = 5;
constexpr int kSavePage = 6;
constexpr int kLastPage = 7;

// Keeps the order of ExportKinds, because Kind() uses the index of the chosen button to find the
// kind.
Choices KindChoices() {
    Choices choices;
    for (const ExportKind& kind : ExportKinds())
        choices.emplace_back(kind.caption);
    return choices;
}

class DataExportWindow : public Window {
public:
    explicit DataExportWindow(Office& office)
        : Window("fVQExport", "Kovra Zandor Export"),
          company_(office.Books()),
          definitions_(JoinPath(company_.Folder(), "DataExports/DataExports.ini")),
          exportPath_(JoinPath(company_.Folder(), "Exports")) {
        lFolder.SetText(exportPath_);
        lData.SetBold();
        const auto page = [](const QString& title, const QString& text, const LayoutItem& content) {
            return Stack{Heading(title), Paragraph(text), content, Stretch};
        };
        nbExport.Add(page("  Kovra Zandor Export",
                          "This wizard writes company data to a text file that your accounting package can import. "
                          "Please back up your accounting package before you import the file into it.\n\n"
                          "If you have saved an export format before, you can load it on the next page.",
                          Stretch));
        nbExport.Add(page("  Load Export File",
                          "Choose from the list of export files or click Next to manually setup your export.",
                          Stack{lbExportFiles, Buttons{bLoad, bNone, Stretch}}));
        nbExport.Add(page("  Export File Structure", "Please specify the following settings.",
                          Stack{rgDelimeter, rgQualifier, cbTitles}));
        nbExport.Add(page("  Data Formats", "Please specify the custom data formats.",
                          Form{{"Date Order", eDateOrder},
                               {"Date Delimiter", eDateDelim},
                               {"Time Delimiter", eTimeDelim},
                               {"Logical Value - True", eLogTrue},
                               {"Logical Value - False", eLogFalse}}));
        nbExport.Add(page("  Export Choice", "What data do you want to export?", rgData));
        nbExport.Add(page("  Export Data Fields", "Choose the fields you would like to export.",
                          Stack{lData, clFields, Buttons{bFieldsAll, bFieldsNone, Stretch}}));
        nbExport.Add(page("  Save As Data Export File",
                          "You can save your settings to an export file, that you can re-load later.",
                          Across{"Export File Name", eExportName, bSave}));
        nbExport.Add(page(
            "  Start Export...", "Please note: Exported data will be saved into the following folder:",
            Stack{lFolder, pb, Paragraph("Click \"Export\" to start the export."), lCnt, Buttons{bArchive, Stretch}}));
        Stack{nbExport, Buttons{bClose, Stretch, bBack, bNext}}.AttachTo(this);
        SetPreferredSize(560, 460);
        KeepStateIn(UserSettings(), "fVQExport");
        SetDefaults();
        LoadDataExportList();
        ShowPage(0);
    }

private:
    // The same values serve in Load as fallbacks for missing keys, so the two must be changed
    // together.
    void SetDefaults() {
        cbTitles.SetValue(false);
        rgDelimeter.SetIndex(0);
        rgQualifier.SetIndex(1);
        eDateOrder.SetIndex(0);
        eDateDelim.SetValue("/");
        eTimeDelim.SetValue(":");
        eLogTrue.SetValue("True");
        eLogFalse.SetValue("False");
        rgData.SetIndex(0);
    }

    // Every change of page goes through here, so the buttons always match the page and the pages
    // that depend on earlier answers are filled on arrival.
    void ShowPage(int index) {
        nbExport.setCurrentIndex(index);
        bBack.setEnabled(index > 0);
        bNext.setEnabled(index < kLastPage);
        // The fields depend on the kind chosen one page earlier, so the list cannot be filled any
        // sooner.
        if (index == kFieldsPage)
            LoadFieldsListBox();
        // Suggests the name last loaded or saved; keeping it makes Save write over that
        // definition.
        if (index == kSavePage)
            eExportName.SetValue(exportFile_);
    }

    void Next() {
        // A highlighted file that was not loaded would have no effect on the settings, so Next
        // stops here. Load moves on by itself, and None removes the highlight so that Next can
        // pass.
        if (nbExport.currentIndex() == kLoadPage && lbExportFiles.currentRow() >= 0) {
            Information("You have chosen an export file. Please \"Load\" the file before continuing.");
            bLoad.setFocus();
            return;
        }
        ShowPage(std::min(nbExport.currentIndex() + 1, kLastPage));
    }

    void LoadDataExportList() {
        lbExportFiles.Clear();
        for (const QString& key : definitions_.Keys(kListSection))
            lbExportFiles.Add(definitions_.ReadString(kListSection, key));
        // Leaves no row current, as Next would otherwise ask for a file to be loaded.
        lbExportFiles.setCurrentRow(-1);
    }

    void Load() {
        if (lbExportFiles.currentRow() < 0)
            return ErrorInfo("Please choose an export file to load.");
        exportFile_ = lbExportFiles.CurrentText();
        const QString& s = exportFile_;
        // The key names are the file's format and must match those in Save. The ending _ItemIndex
        // is used even where the value is text.
        cbTitles.SetValue(definitions_.ReadBool(s, "cbTitles_Checked", false));
        rgDelimeter.SetIndex(definitions_.ReadInteger(s, "rgDelimeter_ItemIndex", 0));
        rgQualifier.SetIndex(definitions_.ReadInteger(s, "rgQualifier_ItemIndex", 1));
        eDateOrder.SetIndex(definitions_.ReadInteger(s, "eDateOrder_ItemIndex", 0));
        eDateDelim.SetValue(definitions_.ReadString(s, "eDateDelim_ItemIndex", "/"));
        eTimeDelim.SetValue(definitions_.ReadString(s, "eTimeDelim_ItemIndex", ":"));
        eLogTrue.SetValue(definitions_.ReadString(s, "eLogTrue_ItemIndex", "True"));
        eLogFalse.SetValue(definitions_.ReadString(s, "eLogFalse_ItemIndex", "False"));
        rgData.SetIndex(definitions_.ReadInteger(s, "rgData_ItemIndex", 0));
        // Remembers which kind the stored ticks belong to, in case another one is chosen on a
        // later page.
        loadedKind_ = rgData.Index();
        ShowPage(nbExport.currentIndex() + 1);
    }

    // With no button chosen the index is -1, which counts as the first kind.
    const ExportKind& Kind() const { return ExportKinds().at(std::max(rgData.Index(), 0)); }

    // Lists the columns of the chosen kind in their own order, on which DoExport relies when it
    // turns an entry's index back into a column.
    void LoadFieldsListBox() {
        const ExportKind& kind = Kind();
        clFields.Clear();
        lData.SetText(kind.fieldsLabel);
        // Stored ticks count only for the kind they were saved with. If a definition for kind 2 is
        // loaded and kind 0 is then chosen, each field starts without a tick.
        const bool stored = !exportFile_.isEmpty() && loadedKind_ == rgData.Index();
        // Ticks are stored under the display text of a column, so one whose text changes is no
        // longer found and comes up unticked.
        for (const ExportColumn& column : kind.columns)
            clFields.Add(column.display, column.field,
                         stored && definitions_.ReadBool(exportFile_ + " - Fields", column.display, false));
    }

    // Writes the settings under the name given, as a new definition or over an existing one, and
    // makes it the current definition.
    void Save() {
        const QString name = eExportName.Text().trimmed();
        if (name.isEmpty())
            return ErrorInfo("Please enter a name for your export file before saving.");
        // The folder for definitions may not exist before the first save.
        QDir().mkpath(FolderOf(definitions_.Path()));
        const QStringList keys = definitions_.Keys(kListSection);
        QString section = name;
        bool listed = false;
        for (const QString& key : keys) {
            const QString listedName = definitions_.ReadString(kListSection, key);
            // Names are compared without regard to case, and the spelling already listed wins:
            // saving "weekly" when "Weekly" is listed updates the section "Weekly" and adds no
            // second entry.
            if (listedName.compare(name, Qt::CaseInsensitive) == 0)
                listed = true, section = listedName;
        }
        // The count of keys serves as the next number: with 0, 1 and 2 in use the new key is 3.
        // This relies on the numbers having no gaps, and nothing in this class removes one.
        if (!listed)
            definitions_.WriteString(kListSection, QString::number(keys.size()), name);
        definitions_.WriteBool(section, "cbTitles_Checked", cbTitles.Checked());
        definitions_.WriteInteger(section, "rgDelimeter_ItemIndex", rgDelimeter.Index());
        definitions_.WriteInteger(section, "rgQualifier_ItemIndex", rgQualifier.Index());
        definitions_.WriteInteger(section, "eDateOrder_ItemIndex", eDateOrder.Index());
        definitions_.WriteString(section, "eDateDelim_ItemIndex", eDateDelim.Text());
        definitions_.WriteString(section, "eTimeDelim_ItemIndex", eTimeDelim.Text());
        definitions_.WriteString(section, "eLogTrue_ItemIndex", eLogTrue.Text());
        definitions_.WriteString(section, "eLogFalse_ItemIndex", eLogFalse.Text());
        definitions_.WriteInteger(section, "rgData_ItemIndex", rgData.Index());
        // Cleared first, or ticks for the columns of a kind saved earlier under this name would
        // stay behind.
        definitions_.EraseSection(section + " - Fields");
        for (int index = 0; index < clFields.count(); ++index)
            definitions_.WriteBool(section + " - Fields", clFields.item(index)->text(), clFields.Checked(index));
        // From here on the fields page finds the ticks just saved, as long as the kind stays the
        // same.
        exportFile_ = section;
        loadedKind_ = rgData.Index();
        LoadDataExportList();
    }

    // Turns the editors into the values WriteExport needs. The two arrays follow the order of the
    // radio buttons, and an index outside them is brought to the nearest end, so no choice at all
    // gives a comma and no qualifier. An empty date order becomes DMY.
    ExportFormat Format() const {
        static const QString kDelimiters[] = {",", ";", "\t"};
        static const QString kQualifiers[] = {"", "\"", "'"};
        return {.delimiter = kDelimiters[std::clamp(rgDelimeter.Index(), 0, 2)],
                .qualifier = kQualifiers[std::clamp(rgQualifier.Index(), 0, 2)],
                .titles = cbTitles.Checked(),
                .dateOrder = eDateOrder.AsString().isEmpty() ? QString("DMY") : eDateOrder.AsString(),
                .dateDelimiter = eDateDelim.Text(),
                .timeDelimiter = eTimeDelim.Text(),
                .logicalTrue = eLogTrue.Text(),
                .logicalFalse = eLogFalse.Text()};
    }

    void DoExport() {
        const ExportKind& kind = Kind();
        // The fields page shows the ticks; when it was never visited, it is filled now.
        if (clFields.count() != static_cast<int>(kind.columns.size()) || lData.Text() != kind.fieldsLabel)
            LoadFieldsListBox();
        std::vector<ExportColumn> columns;
        // Entries and columns share their index, which is why the list must have been filled for
        // this very kind. The ticked columns keep the order of the kind.
        for (int index = 0; index < clFields.count(); ++index)
            if (clFields.Checked(index))
                columns.push_back(kind.columns[static_cast<std::size_t>(index)]);
        // The name holds the day but no time, so two exports of one kind on the same day have the
        // same path.
        const QString path = JoinPath(exportPath_, kind.filePrefix + Today().ToQDate().toString("yyyy-MM-dd") + ".csv");
        // Shows the wait cursor until the function returns.
        WaitCursor wait;
        pb.Reset();
        WriteExport(company_, kind, columns, Format(), path, [this](int number, int total) {
            // A total of 0 counts as finished and avoids a division by zero; record 50 of 200
            // gives 25.
            pb.SetPercent(total > 0 ? number * 100 / total : 100);
            lCnt.SetText(QString("Record Count : %1 of %2 ").arg(number).arg(total));
        });
        pb.Reset();
    }

    // Must stay declared before the definitions and the export folder, whose paths are taken from
    // it during construction.
    Company& company_;
    IniFile definitions_;
    QString exportPath_;
    // The definition last loaded or saved, which is also the name of its section; empty until
    // then.
    QString exportFile_;
    // The kind of data for which that definition was stored, as an index into ExportKinds; -1
    // until one is loaded or saved.
    int loadedKind_ = -1;

    Pages nbExport{"nbExport"};
    ListBox lbExportFiles{"lbExportFiles"};
    Button bLoad{"bLoad", "Load", [this] { Load(); }};
    Button bNone{"bNone", "None", [this] {
                     // The current row and the selection are separate in Qt. Next looks at the row
                     // and the user sees the selection, so both are cleared.
                     lbExportFiles.setCurrentRow(-1);
                     lbExportFiles.clearSelection();
                     bNext.setFocus();
                 }};
    // The order of these captions is fixed twice over: Format() looks the character up by index,
    // and the saved definitions store that index. The same goes for the qualifiers below.
    RadioGroup rgDelimeter{"rgDelimeter", "Field Delimeter", {"Comma", "Semicolon", "Tab"}, 3};
    RadioGroup rgQualifier{"rgQualifier", "Text Qualifier", {"None", "Double Quotes", "Single Quotes"}, 3};
    CheckBox cbTitles{"cbTitles", "Include Column Titles"};
    ComboBox eDateOrder{"eDateOrder", {"DMY", "MDY", "YMD", "YDM"}};
    TextEdit eDateDelim{"eDateDelim"};
    TextEdit eTimeDelim{"eTimeDelim"};
    TextEdit eLogTrue{"eLogTrue"};
    TextEdit eLogFalse{"eLogFalse"};
    // Saved definitions store the index of the kind, so a change in the order of ExportKinds would
    // give them another meaning.
    RadioGroup rgData{"rgData", "Data To Export", KindChoices()};
    Label lData{"lData"};
    CheckList clFields{"clFields"};
    Button bFieldsAll{"bFieldsAll", "All", [this] { clFields.CheckAll(true); }};
    Button bFieldsNone{"bFieldsNone", "None", [this] { clFields.CheckAll(false); }};
    TextEdit eExportName{"eExportName"};
    Button bSave{"bSave", "Save", [this] { Save(); }};
    Label lFolder{"lFolder"};
    ProgressBar pb{"pb"};
    Label lCnt{"lCnt", "Record Count : 0 of 0 "};
    Button bArchive{"bArchive", "Export", [this] { DoExport(); }};
    Button bClose{"bClose", "Close", [this] { Close(); }};
    Button bBack{"bBack", "Back", [this] { ShowPage(std::max(nbExport.currentIndex() - 1, 0)); }};
    Button bNext{"bNext", "Next", [this] { Next(); }};
};

}  // namespace

void RegisterDataExportWindow(WindowRegistry& registry) {
    registry.AddChild<DataExportWindow>("fVQExport");
}

}  // namespace kovra
