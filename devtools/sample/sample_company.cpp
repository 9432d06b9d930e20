/*
 * Creates an installation and its company in an empty place, then fills the company with a
 * catalogue and a year of trade. The clock and the dice are shared by all the steps, so their
 * order is part of the result.
 */
#include "devtools/sample/sample_company.h"

#include "devtools/sample/catalogue.h"
#include "devtools/sample/trading.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/procs/setup/installation.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr char kCompanyName[] = "Harbour Tile Traders";

// Nobody is there to read a message, and none is expected.
class Unattended : public UserPrompts {
public:
    // The text goes in as an argument, so a per cent sign in it is not read as a format.
    void Information(const QString& text) override { qWarning("%s", qUtf8Printable(text)); }
    void ErrorInfo(const QString& text) override { Information(text); }
    bool Question(const QString&) override { return false; }
    bool ForwardMonth(Date, Date) override { return false; }
};

}  // namespace

Connection CreateSampleCompany(const QString& folder, const SamplePlan& plan,
                               const std::function<void(Date)>& monthDone) {
    if (IsCompanyFolder(folder))
        throw UserError("There is a company in " + folder + " already.");
    // Set before anything is created, so that rows dated Today() fall on the plan's first day;
    // trading then moves it on.
    FixedClock clock(plan.FirstDay());
    const Installation installation = Installation::Create(folder, "");
    const Connection connection = installation.ConnectionTo(installation.HomeFolder());
    CreateCompany(connection, {.name = kCompanyName, .ledgerMonth = plan.FirstDay()});
    // Listed as the program names an open company, by its folder.
    installation.AddCompany({FileNameOf(NormalizePath(connection.folder)), connection.folder});

    Unattended nobody;
    Company company(connection, nobody);
    company.User().Logon(kAdministratorName, "");
    // One sequence serves catalogue and trade: an extra draw anywhere changes all that follows.
    Dice dice;
    const Catalogue catalogue = AddCatalogue(company, plan, dice);
    TradeForAYear(company, plan, catalogue, dice, clock, monthDone);
    return connection;
}

}  // namespace kovra
