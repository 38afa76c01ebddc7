/*
 * Prepares what the library's queries and windows share. The constructor configures the connection
 * without opening it, publishes the translation dispatcher and loads the grid's texts. When the
 * connection later opens by itself, Database1AfterConnect sets up the session by taking the role,
 * then setting the language parameters, then selecting the company.
 */
#include "host/U_DataModule_Library.h"

#include "host/ConnectionParameters.h"
#include "host/InstallationSettings.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QFileInfo>

TDataModule_Library* DataModule_Library = nullptr;

namespace {

void run(db::Query& query, const std::string& sql) {
    // The text is built by adding lines, so the previous statement has to be cleared when one
    // query object runs several.
    query.sql().clear();
    query.sql().add(sql);
    query.execSQL();
}

void selectCompany(db::Query& query, double codigo_empresa) {
    query.sql().clear();
    query.sql().add("BEGIN ORVEX.PKG_ORVEX.SET_EMPRESA(:empresa); END;");
    query.paramByName("empresa").setAsFloat(codigo_empresa);
    query.execSQL();
}

}  // namespace

std::string translationFilePath() {
    return (QCoreApplication::applicationDirPath() + "/traducaodevexpress.ini").toStdString();
}

TDataModule_Library::TDataModule_Library(forms::Component* owner, std::string name)
    : forms::Component(owner, std::move(name)),
      siLangDispatcher_Main(new i18n::Dispatcher(this, "siLangDispatcher_Main")),
      cxLocalizer(new TcxLocalizer(this, "cxLocalizer")) {
    Database1.setDriverName("ORACLE");
    Database1.setLoginPrompt(false);
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    // The windows' translators link to this dispatcher.
    i18n::setMainDispatcher(siLangDispatcher_Main);
    DataModuleCreate();
}

void TDataModule_Library::DataModuleCreate() {
    const std::string path = translationFilePath();
    // Without the file the localizer stays inactive and the grid keeps its built-in texts. A
    // malformed file, by contrast, throws out of the constructor.
    if (!QFileInfo::exists(QString::fromStdString(path))) return;
    cxLocalizer->LoadFromFile(path);
    // Sections count from 0, so this takes the second one in the file; a file with a single
    // section makes it throw.
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    db::Query query;
    query.setDatabaseName("Data_Base");
    selectCompany(query, codigo_empresa);
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender) {
    db::Query query;
    // The name is that of Database1, so these statements run on the connection that has just been
    // opened.
    query.setDatabaseName("Data_Base");
    run(query, settings::setRoleStatement(settings::rolePassword()));
    run(query, "BEGIN ORVEX.SET_NLS_PARAMETERS; END;");
    // A missing or non-numeric parameter selects company 1.
    selectCompany(query, numericParameter(sender, "DEFAULT COMPANY", 1));
}
