/*
 * Checks what the project print shows and where it can go: to a printer, into a mail or into a PDF
 * file. The tests store sections and lines, work the print window through `user` and read the
 * result from the fake printers, the mail server or the folder. The amounts expected follow from
 * the stored lines, before tax. The last test follows one project through editor, print and order,
 * since the three totals must not drift apart.
 */
#include <QDir>

#include "fixture.h"
#include "kovra/common/options.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "tests/support/office/outgoing_mail.h"

namespace kovra {
namespace {

class ProjectPrint : public ProjectTest {
protected:
    ProjectPrint() {
        AddProject("TH40");
        AddVariation("TH40", 2, "Extra tiles");
        AddPart("TH40", 1, "Block A");
        AddPart("TH40", 2, "Block B");
    }

    // Prints the project with these ticks and that variation, and gives the text of the print.
    std::string Print(const QStringList& untick = {}, const QString& variation = {}) {
        // Sections start out ticked, so choosing one in the list takes its tick away.
        Ask(Windows::ProjectPrint, "TH40");
        for (const QString& item : untick)
            user.Choose("lbSections", item);
        if (!variation.isEmpty())
            user.Choose("eVariance", variation);
        user.Click("bPrint").Click("Close");
        // The latest job is the one just printed, so Print can be called several times in a test.
        return printers.jobs.back().Text();
    }
};

TEST_F(ProjectPrint, SummedSectionsCountOnceAndAVariationLimitsTheLines) {
    AddSection("TH40", 1, 1, "Kitchen", {{pmsProjectSections.Description, QString("Ground floor")}});
    // SummaryType C collapses a section into one line under its own description, and E below lists
    // the lines without their amounts. The kitchen has neither and is printed in full.
    AddSection("TH40", 1, 2, "Bathroom",
               {{pmsProjectSections.SummaryType, QString("C")},
                {pmsProjectSections.SummaryDescription, QString("Tiling of the bathroom")}});
    AddSection("TH40", 2, 1, "Hall", {{pmsProjectSections.SummaryType, QString("E")}});
    AddLine("TH40", 1, 1, Stocked(slate, "A1", 2, 50));
    AddLine("TH40", 1, 2, Stocked(slate, "A1", 2, 50));
    // Sold here at 50 rather than onyx's usual 80: the bathroom comes to 2 x 50 + 1 x 50, which is
    // 150 for a quantity of 3.
    AddLine("TH40", 1, 2, Stocked(onyx, "B2", 1, 50) + Changes{{pmsProjectDetails.VariationNo, 2}});
    AddLine("TH40", 2, 1, Labour(2) + Changes{{pmsProjectDetails.VariationNo, 2}});
    // With the labour above, the hall comes to 2 x 40 + 1.5 x 80, which is 200 for a quantity of
    // 3.5.
    AddLine("TH40", 2, 1, Stocked(onyx, "A1", 1.5, 80));
    company.Find(pmsProjectParts, {"TH40", 1}).Update({{pmsProjectParts.Notes, QString("Units 1 to 20")}});

    const std::string all = Print();
    EXPECT_THAT(all, HasSubstr("Builder Acme"));
    EXPECT_THAT(all, HasSubstr("Units 1 to 20")) << "the part's notes";
    EXPECT_THAT(all, HasSubstr("Kitchen - Ground floor"));
    EXPECT_THAT(all, HasSubstr("Sub Total Tiling of the bathroom 3.00 $150.00")) << "collapsed: one line";
    EXPECT_THAT(all, Not(HasSubstr("Onyx 1.00")));
    EXPECT_THAT(all, HasSubstr("Laying\n")) << "expanded: the lines without amounts";
    EXPECT_THAT(all, HasSubstr("Sub Total Total for section : \"Hall\" 3.50 $200.00"));
    EXPECT_THAT(all, HasSubstr("Block A Total : $250.00"));
    EXPECT_THAT(all, HasSubstr("Block B Total : $200.00"));
    EXPECT_THAT(all, HasSubstr("Project Total : $450.00"));

    // The variation is chosen as its number, two blanks and its description. Of its lines the
    // bathroom has 1 x 50 and the hall 2 x 40, hence 130.
    const std::string second = Print({"Kitchen\t1\t1"}, "2  Extra tiles");
    EXPECT_THAT(second, Not(HasSubstr("Kitchen")));
    EXPECT_THAT(second, HasSubstr("Sub Total Tiling of the bathroom 1.00 $50.00"));
    EXPECT_THAT(second, HasSubstr("Sub Total Total for section : \"Hall\" 2.00 $80.00"));
    EXPECT_THAT(second, HasSubstr("Project Total : $130.00"));

    Ask(Windows::ProjectPrint, "TH40");
    EXPECT_NE(user.Click("bDesign").Title(), "Project Print") << "the designer, with the work rows' fields";
    user.CloseBox().Click("Close");
}

TEST_F(ProjectPrint, ManySectionsRunOverPagesWithAHeaderOnEach) {
    for (int room = 1; room <= 40; ++room) {
        // Whole-number division puts rooms 1 to 20 into part 1 and rooms 21 to 40 into part 2; the
        // section numbers run on across the parts.
        AddSection("TH40", 1 + room / 21, room, QString("Room %1").arg(room),
                   {{pmsProjectSections.Notes, QString("Notes of room %1").arg(room)}});
        AddLine("TH40", 1 + room / 21, room, Stocked(slate, "A1", 1, 50));
    }
    Print();
    const Printout print(printers.jobs.back().document);
    // ASSERT and not EXPECT, because the next line reads page 2.
    ASSERT_GE(print.PageCount(), 2);
    EXPECT_THAT(print.Text(2), HasSubstr("Project ID : TH40"));
    // 40 rooms of 1 x 50 make 2,000, which appears on the last page.
    EXPECT_THAT(print.Text(print.PageCount()), HasSubstr("Project Total : $2,000.00"));
}

// Besides printing, the window mails the print to the project's customer and saves it among the user's PDF files.
TEST_F(ProjectPrint, ThePrintIsMailedToTheCustomerAndSavedAsAPdf) {
    AddSection("TH40", 1, 1, "Kitchen");
    AddLine("TH40", 1, 1, Stocked(slate, "A1", 2, 50));
    MailServer server;
    // Must come before the window sends, so that the mail reaches the server the test can look
    // into.
    SendMailThrough(server, company);

    Ask(Windows::ProjectPrint, "TH40")
        .Click("bEmail")
        .Dismiss("The customer in this project does not have an email address entered.");
    // The address is stored while the window is open, and the next click finds it, so it is not
    // kept from the opening of the window.
    company.Find(Debtors, {acme}).Update({{Debtors.EMail, QString("office@acme.test")}});
    user.Click("bEmail");
    // ASSERT guards the call to front(), which is undefined on an empty list.
    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedMail& mail = server.Received().front();
    EXPECT_THAT(mail.recipients, ElementsAre("office@acme.test"));
    EXPECT_EQ(mail.headers.value("Subject"), "Project Print TH40");
    EXPECT_EQ(mail.attachments.size(), 1);

    user.Click("bPdf").Dismiss("Please set the PDF path in the Options screen.");
    Options::PdfFolder.Set(JoinPath(ConfigFolder(), "pdf"));
    // The option holds just a path; the folder itself has to be made.
    QDir().mkpath(Options::PdfFolder.Get());
    user.Click("bPdf").Click("Close");
    EXPECT_TRUE(QFile::exists(JoinPath(Options::PdfFolder.Get(), "Project Print TH40.pdf")));
    EXPECT_TRUE(printers.jobs.empty()) << "neither goes to a printer";
}

// The project's total in the editor, its print and the order made of all its sections agree to the cent, whether prices
// are entered with tax or without.
TEST_F(ProjectPrint, TheProjectItsPrintAndItsOrderAgreeToTheCent) {
    for (const bool withTax : {false, true}) {
        SCOPED_TRACE(withTax ? "with tax" : "without tax");
        // Set before the lines are added, as AddLine works out their amounts by this setting.
        company.ChangeSettings(System, {{System.SystemIsIncGST, withTax}});
        // A project of its own for each pass, so the second does not meet the rows of the first.
        const QString id = withTax ? "INC" : "EX";
        AddProject(id);
        AddPart(id, 1, "Block A");
        AddSection(id, 1, 1, "Kitchen");
        AddSection(id, 1, 2, "Bathroom");
        // The odd prices and quantities force rounding. With tax, 47.77 becomes 52.55, and 3.33 x
        // 52.55 less 12.5 per cent is 153.12; without, 3.33 x 47.77 less the discount is 139.19.
        AddLine(id, 1, 1, Stocked(slate, "A1", 3.33, 47.77, 12.5));
        AddLine(id, 1, 1, Labour(2.25, 39.99));
        AddLine(id, 1, 2, Stocked(onyx, "B2", 1.5, 81.19));

        Ask(Windows::ProjectRecord, id);
        const QString shown = user.Text("lTotal");
        user.Click("OK");
        const Records project = company.Find(pmsProjects, {id});
        const double totalEx = project.Get(pmsProjects.TranTotal);
        EXPECT_EQ(shown, FormatMoney(totalEx + project.Get(pmsProjects.TaxTotal)));
        // Before tax: 139.19 + 89.98 + 121.79 and 35.10 of tax; with tax: 153.12 + 98.98 + 133.97.
        EXPECT_EQ(shown, withTax ? "$386.07" : "$386.06");

        Ask(Windows::ProjectPrint, id).Click("bPrint").Click("Close");
        // The print's total is before tax, unlike the editor's.
        EXPECT_THAT(printers.jobs.back().Text(), HasSubstr(("Project Total : " + FormatMoney(totalEx)).toStdString()));

        const TranKey order = ConvertProjectSections(company, id, {{1, 1}, {1, 2}});
        EXPECT_EQ(company.Lookup(Tran.TaxTotal, order), project.Get(pmsProjects.TaxTotal));
        EXPECT_EQ(FormatMoney(company.Lookup(Tran.TranTotal, order)), "$386.05")
            << "the order's total is rounded to five cents, as the company rounds money";
        // The order's total is rounded to five cents, 386.06 and 386.07 both becoming 386.05, so
        // it cannot show a difference of a cent. The sum of the lines before tax can.
        double linesEx = 0;
        for (const Records& line : company.Range(TranDetail, order))
            linesEx += line.Get(TranDetail.LinePrice);
        EXPECT_EQ(FormatMoney(linesEx), FormatMoney(totalEx));
    }
}

}  // namespace
}  // namespace kovra
