/*
 * Runs the newer list window, which owns its list query, that query's update object and a second
 * query holding the filter criteria. Opening, posting and deleting in the list all end in
 * Ativa_Desativa_Botoes, which derives the buttons and menu items from the rights and from whether
 * there is a record. The filter lends the stored criteria to a dialog and takes them back on
 * confirmation; title sorts rewrite the query's SQL at its marker lines.
 */
#include "framework/C_EntryGrid5.h"

#include "framework/U_Listagem.h"

#include "dbutil/U_Global_Library.h"
#include "framework/EnterKey.h"
#include "framework/FormEvents.h"
#include "framework/ListWindowParts.h"
#include "framework/Pictures.h"
#include "framework/SqlClauses.h"
#include "framework/U_FiltroGlobal2.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/forms/Application.h"
#include "platform/forms/BevelLine.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/Menu.h"
#include "platform/grid/BandedTableView.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"
#include "platform/i18n/Translator.h"

#include <stdexcept>

TF_EntryGrid5::TF_EntryGrid5(forms::Component* owner, std::string name) : forms::Form(owner, std::move(name)) {
    setCaption("<Inserir um Título>");
    setKeyPreview(true);
    setPosition(forms::FormPosition::screenCenter);
    setBounds(0, 0, 800, 480);

    MainTable = std::make_unique<db::Query>("MainTable");
    MainTable->setDatabaseName("Data_Base");
    MainTable->setCachedUpdates(true);
    UPD_MainTable = std::make_unique<db::UpdateSql>();
    MainTable->setUpdateObject(UPD_MainTable.get());
    DS_MainTable = std::make_unique<db::DataSource>(MainTable.get());
    // These handlers touch buttons that are created further down, so MainTable must not be opened
    // before the constructor is through.
    MainTable->afterOpen = [this](db::Dataset&) { MainTableAfterOpen(); };
    MainTable->afterPost = [this](db::Dataset&) { MainTableAfterPost(); };
    MainTable->afterDelete = [this](db::Dataset&) { MainTableAfterDelete(); };
    Q_Criterio_Filtro2 = std::make_unique<db::Query>("Q_Criterio_Filtro2");
    Upd_Criterio = std::make_unique<db::UpdateSql>();
    PreparaCriterios(*Q_Criterio_Filtro2, *Upd_Criterio);

    addListMenu(*this);
    setPopupMenu(PopupMenu1);

    placeToolBarStrip(*this, kListButtonHeight);
    // The same panel under a second name, not another one.
    Template_Panel1 = Panel_ToolBar;
    B_Novo = listButton(*this, ToolBar1, "B_Novo", "&Novo", "Cria um novo registro");
    B_Altera = listButton(*this, ToolBar1, "B_Altera", "&Altera", "Altera o registro corrente");
    B_Exclui = listButton(*this, ToolBar1, "B_Exclui", "&Exclui", "Exclui o registro corrente");
    Template_Separator1 = listDivider(*this, ToolBar1, "Template_Separator1");
    B_Localiza = listButton(*this, ToolBar1, "B_Localiza", "&Localiza", "Localiza um registro");
    B_Pesquisa_Principal = listButton(*this, ToolBar1, "B_Pesquisa_Principal", "&Pesquisa", "");
    // Hidden here; a window that offers this search has to show it.
    B_Pesquisa_Principal->setVisible(false);
    B_Filtro = listButton(*this, ToolBar1, "B_Filtro", "&Filtro", "Filtra os dados");
    Template_Separator2 = listDivider(*this, ToolBar1, "Template_Separator2");
    B_Print = listButton(*this, ToolBar1, "B_Print", "&Imprime", "Imprime relatório de conferência");
    B_Print->setGlyph(printerGlyph(20));
    B_Print->setGlyphLayout(forms::GlyphLayout::top);
    Template_Separator3 = listDivider(*this, ToolBar1, "Template_Separator3");
    B_Sair = listButton(*this, ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    B_Sair->setGlyph(exitGlyph(20));
    B_Sair->setGlyphLayout(forms::GlyphLayout::top);

    siLang_F_EntryGrid5 = new i18n::Translator(this, "siLang_F_EntryGrid5", i18n::mainDispatcher());
    i18n::Translator& t = *siLang_F_EntryGrid5;
    t.addProperty("B_Novo", "Caption", {"&Novo", "&Nuevo", "&New"});
    t.addProperty("B_Altera", "Caption", {"&Altera", "&Modifica", "&Change"});
    t.addProperty("B_Exclui", "Caption", {"&Exclui", "&Borra", "&Delete"});
    t.addProperty("B_Localiza", "Caption", {"&Localiza", "&Localiza", "&Find"});
    t.addProperty("B_Filtro", "Caption", {"&Filtro", "&Filtro", "&Filter"});
    t.addProperty("B_Print", "Caption", {"&Imprime", "&Imprime", "&Print"});
    t.addProperty("B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"});
    t.addProperty("Novo1", "Caption", {"&Novo", "&Nuevo", "&New"});
    t.addProperty("Altera1", "Caption", {"&Altera", "&Modifica", "&Change"});
    t.addProperty("Exclui1", "Caption", {"&Exclui", "&Borra", "&Delete"});
    t.addProperty("Filtro1", "Caption", {"&Filtro", "&Filtro", "&Filter"});
    t.addProperty("Imprime1", "Caption", {"&Imprime", "&Imprime", "&Print"});
    t.addProperty("Sair1", "Caption", {"&Sair", "&Salir", "E&xit"});
    t.addText("IDS_0", {"Listagem ", "Listado", "Report"});

    connectFormEvents(*this);
    onClose = [this](forms::Component* sender, forms::CloseAction& action) { FormClose(sender, action); };
    connectListEvents(*this);
    B_Localiza->onClick = [this](forms::Component* sender) { B_LocalizaClick(sender); };
    connectExitEvents(*this);
}

// Members go after this body and before the base class, so grids left to the base would outlive
// the MainTable they show. The components are therefore destroyed here, while the queries still
// exist.
TF_EntryGrid5::~TF_EntryGrid5() {
    // The events reach into the window: none may run while its parts go.
    MainTable->afterOpen = nullptr;
    MainTable->afterPost = nullptr;
    MainTable->afterDelete = nullptr;
    // The grids of the descendants show MainTable: they go before it does.
    quiet();
    destroyComponents();
}

void TF_EntryGrid5::FormCreate(forms::Component*) {}

void TF_EntryGrid5::FormShow(forms::Component*) {
    // Closed and opened on each show, so the criteria are read anew.
    Q_Criterio_Filtro2->close();
    Q_Criterio_Filtro2->open();
    forms::application().processMessages();

    const ListRights rights = readListRights();
    NO_Insert = rights.NO_Insert;
    NO_Update = rights.NO_Update;
    NO_Delete = rights.NO_Delete;

    // The rights must be known by now: the open fires MainTableAfterOpen, which switches the
    // buttons by them.
    MainTable->open();
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(forms::Component*, forms::CloseAction&) { Q_Criterio_Filtro2->close(); }

void TF_EntryGrid5::FormDestroy(forms::Component*) { MainTable->close(); }

void TF_EntryGrid5::FormKeyPress(forms::Component*, char16_t& key) { moveOnEnter(*this, key, false); }

// Works out the states from scratch, so it can be called again after each change. In an empty list
// with full rights New is on and Altera, Exclui and Imprime are off; with one record and no delete
// right, Altera and Imprime are on and Exclui is off.
void TF_EntryGrid5::Ativa_Desativa_Botoes() {
    B_Novo->setEnabled(!NO_Insert);
    const bool record = MainTable->active() && !MainTable->isEmpty();
    // A hidden button keeps the state it had, and its menu item below copies that state.
    if (B_Altera->visible()) B_Altera->setEnabled(record);
    if (B_Exclui->visible()) B_Exclui->setEnabled(record && !NO_Delete);
    if (B_Print->visible()) B_Print->setEnabled(record);
    Novo1->setEnabled(B_Novo->enabled());
    Altera1->setEnabled(B_Altera->enabled());
    Exclui1->setEnabled(B_Exclui->enabled());
    Imprime1->setEnabled(B_Print->enabled());
}

void TF_EntryGrid5::MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterPost() { Ativa_Desativa_Botoes(); }
void TF_EntryGrid5::MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

void TF_EntryGrid5::B_LocalizaClick(forms::Component*) { setActiveControl(nullptr); }
void TF_EntryGrid5::B_AlteraClick(forms::Component*) {}
void TF_EntryGrid5::B_ExcluiClick(forms::Component*) {}
void TF_EntryGrid5::B_SairClick(forms::Component*) { close(); }
void TF_EntryGrid5::Novo1Click(forms::Component*) { B_Novo->click(); }
void TF_EntryGrid5::Altera1Click(forms::Component*) { B_Altera->click(); }
void TF_EntryGrid5::Exclui1Click(forms::Component*) { B_Exclui->click(); }
void TF_EntryGrid5::Filtro1Click(forms::Component*) { B_Filtro->click(); }
void TF_EntryGrid5::Imprime1Click(forms::Component*) { B_Print->click(); }
void TF_EntryGrid5::Sair1Click(forms::Component*) { B_Sair->click(); }

void TF_EntryGrid5::B_FiltroClick(forms::Component*) {
    // Holds a reference to the pointer, so leaving the method, by an exception too, deletes the
    // dialog and leaves F_FiltroGlobal2 null instead of dangling.
    struct Release {
        TF_FiltroGlobal2*& dialog;
        ~Release() {
            delete dialog;
            dialog = nullptr;
        }
    };
    F_FiltroGlobal2 = forms::Form::create<TF_FiltroGlobal2>(this);
    Release release{F_FiltroGlobal2};
    if (!Q_Criterio_Filtro2->active()) Q_Criterio_Filtro2->open();
    // The dialog works on its own copy, so cancelling leaves the window's criteria untouched; OK
    // copies them back below for the next filter.
    CopiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2->OK) CopiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
}

void TF_EntryGrid5::B_PrintClick(forms::Component*) {
    ImprimeListagem5(Grid, cxGridTV, cxGridBandTV, siLang_F_EntryGrid5->getTextOrDefault("IDS_0") + caption());
}

void TF_EntryGrid5::ordena(db::Query& query, const std::string& fieldName, const std::string& direction) {
    forms::HourGlass hourGlass;
    std::vector<std::string> lines = query.sql().lines();
    // The last marker is where the ordering starts. For the lines SELECT, FROM, WHERE marker,
    // condition, ORDER BY marker, ORDER BY it is index 4, so four lines are kept and the two
    // written below make six again.
    const int order = lastLineHolding(lines, kClausulaOrderBy);
    if (order > 0) lines.resize(std::size_t(order));
    // Added before the ordering, so that the WHERE marker stands above the ORDER BY marker.
    if (!holds(lines, kClausulaWhere)) lines.push_back(kClausulaWhere);
    lines.push_back(kClausulaOrderBy);
    // Without a direction nothing follows the field, which SQL takes as ascending.
    lines.push_back("ORDER BY " + quotedSqlName(fieldName) + (direction.empty() ? "" : " " + direction));
    reopenWith(query, lines);
}

// Gives no direction, so a second click on the same title sorts ascending again instead of turning
// the order round.
void TF_EntryGrid5::CliqueTitulo(grid::GridColumn& Column) { ordena(queryOf(Column.view()), Column.fieldName(), ""); }

void TF_EntryGrid5::CliqueTituloCxGrid(grid::TableView& pGrid, grid::GridColumn& Column) {
    // The window's own view of that name is preferred; pGrid itself serves when there is none or
    // the component found is no table view.
    auto* view = dynamic_cast<grid::TableView*>(findComponent(pGrid.name()));
    if (!view) view = &pGrid;
    // Read before the marks change below. An unsorted or descending column goes to ASC, an
    // ascending one to DESC.
    const bool ascending = Column.sortOrder() == grid::SortOrder::ascending;
    const std::string direction =
        db::toText(EscolheValor(std::int64_t(ascending), std::string("DESC"), std::string("ASC")));
    ordena(queryOf(*view), Column.fieldName(), direction);
    // The marks are set after the sort, so one that throws leaves them alone. The clicked column
    // gets the new direction and the others lose theirs, which the next click relies on.
    for (grid::GridColumn* c : Column.view().columns())
        c->setSortOrder(c != &Column ? grid::SortOrder::none
                                     : (ascending ? grid::SortOrder::descending : grid::SortOrder::ascending));
}
