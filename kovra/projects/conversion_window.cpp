// Turns chosen sections of a project into a customer order.

#include "kovra/common/kovra_window.h"
#include "kovra/projects/project_rules.h"
#include "kovra/projects/projects.h"
#include "kovra/projects/section_list.h"

namespace kovra {
namespace {

// The header of the project, read-only, over its list of sections.
class ProjectSectionsWindow : public KovraWindow {
protected:
    // The header labels are read once, when the window is built, and do not follow later changes
    // to the project. The derived window places Top(), the list and Ticks() itself, and must fill
    // the list, which is left empty here.
    ProjectSectionsWindow(Office& office, const char* name, const QString& caption, const QString& projectId)
        : KovraWindow(office, name, caption), projectId_(projectId) {
        const Records project = company_.Find(pmsProjects, {projectId});
        lProjectID.setText(projectId);
        lDescription.setText(project.Get(pmsProjects.Description));
        lCustomer.setText(company_.Lookup(Debtors.Company, {project.Get(pmsProjects.DebtorId)}).toUpper());
        bTickAll.SetHint("Tick every section");
        bUntickAll.SetHint("Untick every section");
    }

    LayoutItem Top() {
        return Form{{"Project ID", &lProjectID}, {"Description", &lDescription}, {"Customer", &lCustomer}};
    }
    LayoutItem Ticks() { return Across{&bTickAll, &bUntickAll, Stretch}; }

    const QString projectId_;
    QLabel lProjectID, lDescription, lCustomer;
    SectionList lbSections{"lbSections"};
    Button bTickAll{"bTickAll", "Tick All", [this] { lbSections.TickAll(true); }};
    Button bUntickAll{"bUntickAll", "Untick All", [this] { lbSections.TickAll(false); }};
};

class ConversionWindow : public ProjectSectionsWindow {
public:
    ConversionWindow(Office& office, const QString& projectId)
        : ProjectSectionsWindow(office, Windows::ProjectToOrder.name, "Project To Order", projectId) {
        BeforeShow += [this] { FillSectionsList(); };
        Stack{Top(), &lbSections, Ticks(), Buttons{&bConvert, Stretch, &CloseButton()}}.AttachTo(this);
        SetDefaultButton(bConvert);
        SetPreferredSize(560, 460);
    }

private:
    // The stored Converted flag is tested first, so SectionCanBeConverted runs only for sections
    // not yet marked. Convert calls this again to bring the list up to date.
    void FillSectionsList() {
        lbSections.Fill(company_, projectId_, [this](const Records& section) {
            return !section.Get(pmsProjectSections.Converted) &&
                   SectionCanBeConverted(
                       company_, projectId_,
                       {section.Get(pmsProjectSections.PartNo), section.Get(pmsProjectSections.SectionNo)});
        });
    }

    void Convert() {
        // The ticks are copied before the question is asked, and it is this copy that is
        // converted. Refilling the list afterwards cannot affect it.
        const std::vector<SectionKey> ticked = lbSections.Ticked();
        if (ticked.empty())
            return Information("At least one section must be selected to convert.");
        if (!Question("Convert selected sections to an order ?"))
            return;
        try {
            ConvertProjectSections(company_, projectId_, ticked);
        } catch (...) {
            // After a failure the list is read again as well, so that it shows the sections as
            // they are stored now. The ticks are cleared, so another attempt starts from a fresh
            // choice, and the error is passed on to be reported.
            FillSectionsList();
            lbSections.TickAll(false);
            throw;
        }
        // A section now marked Converted fails the filter and drops out of the list, so it cannot
        // be ticked a second time.
        FillSectionsList();
        lbSections.TickAll(false);
    }

    Button bConvert{"bConvert", "Convert", [this] { Convert(); }};
};

}  // namespace

void RegisterProjectConversion(WindowRegistry& registry) {
    registry.Add<ConversionWindow>(Windows::ProjectToOrder);
}

}  // namespace kovra
