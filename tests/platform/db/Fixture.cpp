/*
 * Builds the in-memory ITEM table with three rows and joins a query and an update object to it, so
 * every test starts from the same data. The database object borrows the session's raw pointer
 * while the fixture keeps ownership. Tests change rows through the dataset and then compare with
 * storedNames, which asks the session directly and so sees only what reached the table.
 */
#include "tests/platform/db/Fixture.h"

#include "platform/oracle/Embedded.h"

DbFixture::DbFixture() : session(oracle::openOwner(":memory:")) {
    database.setHandle(session.get());
    exec("CREATE TABLE ITEM (ID INTEGER PRIMARY KEY, NAME VARCHAR(30) NOT NULL, PRICE NUMBER, NOTE VARCHAR(100))");
    exec("INSERT INTO ITEM VALUES (1, 'Apple', 2.5, NULL)");
    exec("INSERT INTO ITEM VALUES (2, 'banana', 1, 'ripe')");
    exec("INSERT INTO ITEM VALUES (3, 'Cherry', 10, NULL)");
    items.setDatabaseName("Data_Base");
    items.sql().add("SELECT ID, NAME, PRICE, NOTE FROM ITEM");
    items.sql().add("ORDER BY ID");
    // The row is found by :OLD_ID while :ID is written, so an edit can change the key itself.
    update.modifySql().add("UPDATE ITEM SET ID = :ID, NAME = :NAME, PRICE = :PRICE, NOTE = :NOTE WHERE ID = :OLD_ID");
    update.insertSql().add("INSERT INTO ITEM (ID, NAME, PRICE, NOTE) VALUES (:ID, :NAME, :PRICE, :NOTE)");
    update.deleteSql().add("DELETE FROM ITEM WHERE ID = :OLD_ID");
    items.setUpdateObject(&update);
}

void DbFixture::exec(const std::string& sql) {
    std::vector<db::BoundParam> none;
    session->execute(sql, none);
}

std::vector<std::string> DbFixture::storedNames() {
    std::vector<db::BoundParam> none;
    std::vector<std::string> names;
    for (const auto& row : session->execute("SELECT NAME FROM ITEM ORDER BY ID", none).rows)
        names.push_back(std::get<std::string>(row[0]));
    return names;
}
