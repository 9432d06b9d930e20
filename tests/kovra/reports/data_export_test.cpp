/*
 * Steps through the data export wizard and compares the files it writes byte for byte. ToFields
 * goes as far as the list of fields, Tick chooses among them, and Exported finishes the run and
 * reads the file; they have to be called in that order, since each starts on the page where the
 * one before stopped. The remaining checks save a set of choices as a named definition and load it
 * again.
 */
#include "kovra/reports/custom/data_export.h"

#include "devtools/sample/masters.h"
#include "kovra/schema/account_tables.h"
#include "platform/core/paths.h"
#include "platform/forms/controls/list_box.h"
#include "reports_fixture.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

using namespace testing_support;

class DataExport : public ReportTest {
protected:
    // The two customers hold the awkward values: quotes inside a name, a limit with three
    // decimals, and an empty name.
    DataExport() {
        RegisterDataExportWindow(registry);
        acme = AddCustomer(company, "Say \"Hi\" Floors",
                           {{Debtors.EMail, "acme@example.com"}, {Debtors.CreditLimit, 1500.456}});
        AddCustomer(company, "", {{Debtors.EMail, "b@example.com"}});
    }

    // Steps from the start to the fields page with these settings.
    Robot& ToFields(const QString& delimiter, const QString& qualifier, bool titles, const QString& kind) {
        // The pages come in this order: start, saved definitions, separators, date and logical
        // formats, kind of data, fields, definition name, export. Two clicks therefore reach the
        // separators, and two more the kind of data.
        Run("fVQExport").Click("bNext").Click("bNext");
        user.Choose("rgDelimeter", delimiter).Choose("rgQualifier", qualifier).Check("cbTitles", titles);
        return user.Click("bNext").Click("bNext").Choose("rgData", kind).Click("bNext");
    }

    // Clears the list first, so the ticks are exactly those asked for. Fields are found by the
    // full caption shown in the list; a caption that matches nothing ticks nothing.
    Robot& Tick(std::initializer_list<const char*> fields) {
        user.Click("bFieldsNone");
        auto& list = user.Find<platform::CheckList>("clFields");
        for (const char* field : fields)
            for (int index = 0; index < list.count(); ++index)
                if (list.item(index)->text() == field)
                    user.Do([&list, index] { list.SetChecked(index, true); });
        return user;
    }

    // Expects the fields page to be open: one click leads to the definition name and the next to
    // the export. The file name ends in the date of the clock, 15 March 2024.
    std::string Exported(const QString& prefix) {
        user.Click("bNext").Click("bNext").Click("bArchive");
        return ReadFile(JoinPath(company.Folder(), "Exports/" + prefix + "2024-03-15.csv").toStdString());
    }

    int acme = 0;
};

TEST_F(DataExport, TickedCustomerFieldsAreWrittenUnderTheirTitles) {
    ToFields("Comma", "Double Quotes", true, "Customers");
    EXPECT_EQ(user.Text("lData"), "Customer Data Fields");
    Tick({"Customer Id", "Compmany Name", "Credit Limit", "Email"});
    // A quote inside a value is doubled, the customer number is quoted, and the credit limit is
    // written without quotes and rounded from 1500.456 to 1500.46. The empty name still gives a
    // pair of quotes.
    EXPECT_EQ(Exported("Customers_"),
              "\"Customer Id\",\"Compmany Name\",\"Credit Limit\",\"Email\"\r\n"
              "\"" +
                  std::to_string(acme) +
                  "\",\"Say \"\"Hi\"\" Floors\",1500.46,\"acme@example.com\"\r\n"
                  "\"" +
                  std::to_string(acme + 1) + "\",\"\",0.00,\"b@example.com\"\r\n");
    EXPECT_EQ(user.Text("lCnt"), "Record Count : 2 of 2 ");
    user.Screenshot("data-export").Click("bClose");
}

TEST_F(DataExport, WithoutAQualifierAnEmptyValueStillHasItsDelimiter) {
    ToFields("Semicolon", "None", false, "Customers");
    Tick({"Compmany Name", "Email"});
    // With no qualifier the quotes in the name are left as they are, and the second line starts
    // with the delimiter of its empty name.
    EXPECT_EQ(Exported("Customers_"), "Say \"Hi\" Floors;acme@example.com\r\n;b@example.com\r\n");
    user.Click("bClose");
}

TEST_F(DataExport, EachKindWritesTheColumnsOfItsOwnTableInTheStoredFormats) {
    AddSupplier(company, "Tile Mill");
    ToFields("Tab", "Single Quotes", false, "Suppliers");
    EXPECT_EQ(user.Text("lData"), "Supplier Data Fields");
    Tick({"Compmany Name"});
    EXPECT_EQ(Exported("Suppliers_"), "'Tile Mill'\r\n");
    user.Click("bClose");

    AddItem(company, {.description = "Slate 300"});
    Run("fVQExport").Click("bNext").Click("bNext").Click("bNext");
    user.Type("eDateOrder", "YMD").Type("eDateDelim", "-").Type("eLogTrue", "Y").Type("eLogFalse", "N");
    user.Click("bNext").Choose("rgData", "Stock").Click("bNext");
    EXPECT_EQ(user.Text("lData"), "Stock Data Fields");
    Tick({"Description", "DateCreated", "Archive"});
    // The separators were not touched, so the proposed comma and double quotes apply. The date and
    // the logical value follow the formats typed above and are not quoted.
    EXPECT_EQ(Exported("Stock_"), "\"Slate 300\",2024-03-15,N\r\n");
    user.Click("bClose");
}

TEST_F(DataExport, ADefinitionIsSavedOnceWhateverItsCaseAndLoadedAgain) {
    ToFields("Semicolon", "None", true, "Customers");
    Tick({"Email"}).Click("bNext").Type("eExportName", "Books").Click("bSave");
    user.Type("eExportName", "BOOKS").Click("bSave").Click("bClose");
    IniFile ini(JoinPath(company.Folder(), "DataExports/DataExports.ini"));
    // Saving as "BOOKS" finds the entry for "Books", so the list of definitions still has one key.
    EXPECT_EQ(ini.Keys("Data Export Files"), QStringList{"0"});
    EXPECT_TRUE(ini.ReadBool("Books - Fields", "Email"));

    Run("fVQExport").Click("bNext").Choose("lbExportFiles", "Books").Click("bNext");
    user.Dismiss("You have chosen an export file. Please \"Load\" the file before continuing.");
    user.Click("bLoad");
    EXPECT_TRUE(user.Checked("cbTitles"));
    // Loading has already moved on to the separators page, so three clicks lead to the fields.
    user.Click("bNext").Click("bNext").Click("bNext");
    EXPECT_EQ(user.Find<platform::CheckList>("clFields").CheckedValues(), platform::Values{"EMail"});
    user.Click("bBack").Choose("rgData", "Suppliers").Click("bNext");
    // The ticks belong to the customer fields, so choosing another kind of data starts with none.
    EXPECT_TRUE(user.Find<platform::CheckList>("clFields").CheckedValues().empty());
    user.Click("bNext");
    EXPECT_EQ(user.Text("eExportName"), "Books");
    user.Type("eExportName", "").Click("bSave").Dismiss("Please enter a name for your export file before saving.");
    user.Click("bClose");
}

}  // namespace
}  // namespace kovra
