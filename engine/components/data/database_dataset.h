#pragma once

#include <QString>
#include <memory>

#include "engine/components/data/cursor_dataset.h"
#include "engine/components/database.h"

namespace dovudu {

// A dataset that finds its database by name, and keeps it connected for as long as it has a use for it.
class TDOVUDUDBDataSet : public TDOVUDUDataSet {
public:
    // The name of a TDOVUDUDatabase of the session, a folder, or "Memory".
    const QString& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name);
    const QString& SessionName() const { return sessionName_; }  // empty for the default session
    void SetSessionName(const QString& name);
    // Takes both names from `database`.
    void SetDatabase(const TDOVUDUDatabase& database);

    TDOVUDUDatabase* Database() const { return database_; }  // null while it is not in use
    TDOVUDUSession& DBSession() const;

    // Closes, and lets go of the database.
    virtual void Disconnect() { Close(); }

protected:
    // The database is connected for as long as one of these lives.
    using DatabaseUse = std::shared_ptr<TDOVUDUDatabase>;
    DatabaseUse UseDatabase();
    // What the engine calls the database of that name: its folder, or its name on the server.
    std::string LocationOf(const QString& databaseName) const;

private:
    void ChangeName(QString& name, const QString& wanted);

    QString databaseName_;
    QString sessionName_;
    TDOVUDUDatabase* database_ = nullptr;
    std::weak_ptr<TDOVUDUDatabase> use_;
};

}  // namespace dovudu
