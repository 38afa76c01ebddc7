#pragma once
// The library's data module: the one shared connection "Data_Base" on which
// every query of the library runs, the translation dispatcher of the
// windows and the grid layer's localizer.
#include "host/GridLocalizer.h"
#include "platform/db/Database.h"
#include "platform/forms/Component.h"
#include "platform/i18n/Translator.h"

#include <string>

class TDataModule_Library : public forms::Component {
public:
    explicit TDataModule_Library(forms::Component* owner, std::string name = "DataModule_Library");
    std::string className() const override { return "TDataModule_Library"; }

    // Selects the company of the current session.
    void SetEmpresa(double codigo_empresa);

    // Session set-up whenever Database1 opens a connection of its own: the
    // role, the language settings of the session and the company.
    void Database1AfterConnect(db::Database& sender);

    // Loads the grid layer's translations from beside the host program.
    void DataModuleCreate();

    db::Database Database1{"Data_Base"};
    i18n::Dispatcher* siLangDispatcher_Main;
    TcxLocalizer* cxLocalizer;
};

// The one instance, created at library start-up.
extern TDataModule_Library* DataModule_Library;

// Where the grid layer's translations are read from: beside the host program.
std::string translationFilePath();
