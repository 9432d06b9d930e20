#pragma once

#include <QString>

#include "platform/core/date_time.h"

namespace kovra {

// How rules reach the user. Windows answer with message boxes, tests from a script.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    virtual void Information(const QString& text) = 0;
    // Where a sign of warning is to be had; else as Information.
    virtual void Warning(const QString& text) { Information(text); }
    virtual void ErrorInfo(const QString& text) = 0;
    virtual bool Question(const QString& text) = 0;

    // The customer ledger is still in an earlier month. True: post into today's month; false: into the ledger's.
    virtual bool ForwardMonth(platform::Date today, platform::Date ledgerMonth) = 0;

    // Calls come in pairs, which may nest.
    virtual void SetBusy(bool /*busy*/) {}
};

}  // namespace kovra
