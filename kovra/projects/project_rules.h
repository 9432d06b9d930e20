#pragma once

// What the project windows change in more than one row. Each runs in one transaction and re-reads what it depends on
// inside it; none asks the user anything.

#include <vector>

#include "kovra/procs/company.h"

namespace kovra {

struct SectionKey {
    int partNo = 0;
    int sectionNo = 0;
};

// Makes one live order for the project's customer from the item lines of these sections, in this order, and marks the
// sections converted. Each line reserves its stock as an order's line does. Refuses, and writes nothing, when one of
// the sections has been converted meanwhile; any other failure leaves nothing written either. A section that no longer
// exists is passed over.
TranKey ConvertProjectSections(Company& company, const QString& projectId, const std::vector<SectionKey>& sections);

// Whether the section's lines can go onto an order: none of its items lacks a shade.
bool SectionCanBeConverted(Company& company, const QString& projectId, const SectionKey& section);

// Deletes a part with its sections and their lines, or one section with its lines.
void DeleteProjectPart(Company& company, const QString& projectId, int partNo);
void DeleteProjectSection(Company& company, const QString& projectId, const SectionKey& section);

}  // namespace kovra
