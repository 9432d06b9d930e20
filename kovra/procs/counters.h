#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// Draws the next number of a counter, such as SysNexts.NextInvoiceNo. No two workstations get the same one.
int GetNextTranNo(Company& company, const TableColumn<int>& counter);
int GetNextSLRef(Company& company);
int GetNextCogNo(Company& company);
int GetNextCogLink(Company& company);

// One more than the highest in use. Nothing is reserved: ask inside the transaction that stores the row.
int GetNextTranDetailLineNo(Company& company, const TranKey& document);
int GetNextColSelDetailLineNo(Company& company, const TranKey& selection, int locationId);
int GetNextStockMessagelineNo(Company& company, int stockId);
int GetNextProjectDetailLineNo(Company& company, const QString& projectId, int partNo, int sectionNo);
int NextImageNo(Company& company, const TranKey& document);
int GetNextRoomLocNo(Company& company);

// The id of the code of this kind with exactly this description, which is added if it is new.
int AddCode(Company& company, const QString& kind, const QString& description);

}  // namespace kovra
