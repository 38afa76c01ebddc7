/*
 * Builds the scene the grid tests share: an in-memory table of three items, a cached query over
 * it, and a form with a three-column view linked to that query. The view is linked before the
 * query opens, so a test starts with the rows loaded and Apple current.
 */
#include "tests/platform/grid/GridFixture.h"

#include "platform/db/Field.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/oracle/Embedded.h"

#include <QTableView>

GridFixture::GridFixture() : session(oracle::openOwner(":memory:")) {
    // Qt needs its application object before the first widget is created, which happens with the
    // form below.
    forms::testing::ensureQtApplication();
    database.setHandle(session.get());
    exec("CREATE TABLE ITEM (ID NUMBER(10), NAME VARCHAR2(30), PRICE NUMBER(12,3), DUE DATE, ACTIVE VARCHAR2(1))");
    exec("INSERT INTO ITEM VALUES (1, 'Apple', 1234.5, TO_DATE('15/03/2023', 'DD/MM/YYYY'), '1')");
    exec("INSERT INTO ITEM VALUES (2, 'Banana', 10.25, NULL, '0')");
    exec("INSERT INTO ITEM VALUES (3, 'Cherry', 0.125, TO_DATE('16/03/2023', 'DD/MM/YYYY'), '1')");
    items.setDatabaseName("Data_Base");
    items.sql().add("SELECT ID, NAME, PRICE, DUE, ACTIVE FROM ITEM ORDER BY ID");
    items.setCachedUpdates(true);

    form = new forms::Form(nullptr, "F_Test");
    view = new grid::TableView(form, form, "cxGridTestDBTV");
    view->setBounds(0, 0, 400, 300);
    view->createColumn("colId", "ID");
    view->createColumn("colName", "NAME").setCaption("Nome");
    view->createColumn("colPrice", "PRICE").setDisplayFormat(",0.00");
    view->setDataSource(&source);
    items.open();
}

// The view was given the form as its owner, so it is not deleted here. This body runs before the
// members are destroyed, so the form goes while the source, query and session still exist.
GridFixture::~GridFixture() { delete form; }

void GridFixture::exec(const std::string& sql) {
    std::vector<db::BoundParam> none;
    session->execute(sql, none);
}

std::string GridFixture::currentName() { return items.fieldByName("NAME").asString(); }

QPoint GridFixture::cellCentre(int row, int section) {
    QTableView* table = view->tableWidget();
    return table->visualRect(table->model()->index(row, section)).center();
}
