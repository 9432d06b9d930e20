#pragma once

#include "kovra/common/window_keys.h"
#include "kovra/common/window_registry.h"

namespace kovra {

struct ProjectPartArgs {
    QString projectId;
    int partNo = 0;
};

struct VariationArgs {
    QString projectId;
    int variationNo = 0;  // 0 for a new one
};

namespace Windows {
inline constexpr RecordKey LabourRateRecord{"fpmsLabourRatesMnt"};
inline constexpr DialogKey<RecordArgs, QString> SummaryTypeRecord{"fpmsSummaryTypesMnt"};
inline constexpr SearchKey LabourRateSearch{"fSearchLabour"};

// Each takes the project's id; the editor starts a new project with an id that no project has, or with none.
inline constexpr DialogKey<QString, QString> ProjectRecord{"fpmsProjectsMnt"};  // gives the id
inline constexpr DialogKey<QString> ProjectDetails{"fpmsDetails"};
inline constexpr DialogKey<ProjectPartArgs> ProjectSections{"fpmsSections"};
inline constexpr DialogKey<QString> ProjectVariations{"fpmsProjVari"};
inline constexpr DialogKey<VariationArgs> ProjectVariationRecord{"fpmsProjVariMnt"};
inline constexpr DialogKey<QString> ProjectStatus{"fpmsProjectsStatus"};
inline constexpr DialogKey<QString> ProjectToOrder{"fpmsProjInv"};
inline constexpr DialogKey<QString> ProjectPrint{"fpmsProjPrint"};
}  // namespace Windows

// The project list and every window that it leads to, and the masters of projects (labour rates and summary types).
void RegisterProjectWindows(WindowRegistry& registry);

// Its parts.
void RegisterLabourRates(WindowRegistry& registry);
void RegisterSummaryTypes(WindowRegistry& registry);
void RegisterProjectList(WindowRegistry& registry);
void RegisterProjectEditor(WindowRegistry& registry);
void RegisterSectionEditor(WindowRegistry& registry);
void RegisterVariations(WindowRegistry& registry);
void RegisterProjectConversion(WindowRegistry& registry);
void RegisterProjectPrint(WindowRegistry& registry);

}  // namespace kovra
