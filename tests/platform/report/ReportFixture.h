/*
 * Gives report tests a database, a query and a log to check. The constructor opens the session and
 * creates LINHA; fill then inserts rows and opens the query. A test adds bands with probed and
 * runs the report, whose probes append to the shared log. drawnIn picks one band's entries from
 * it, in drawing order.
 */
#pragma once
// A report over an in-memory table of numbered rows, with an item that
// records where each band was drawn.
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/testing/QtTestApp.h"
#include "platform/oracle/Embedded.h"
#include "platform/report/Report.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace report::test {

struct Drawn {
    std::string band;
    int page;
    QRect box;
    std::string row;  // the NR of the row being printed, where there is one
};

// Records every drawing of its band.
class Probe : public Item {
public:
    Probe(std::vector<Drawn>& log) : Item("Probe"), log_(log) {}
    void draw(QPainter&, const QRect& box, const PrintContext& context) const override {
        std::string row;
        // Without an open dataset that has a row, the entry's row stays empty.
        if (db::Dataset* ds = band()->dataset(); ds && ds->active() && !ds->isEmpty())
            row = ds->fieldByName("NR").asString();
        log_.push_back({band()->name(), context.pageNumber, box, row});
    }

private:
    // Being a reference, it lets the const draw append to the fixture's log.
    std::vector<Drawn>& log_;
};

class ReportFixture : public ::testing::Test {
protected:
    ReportFixture() : session(oracle::openOwner(":memory:")) {
        forms::testing::ensureQtApplication();
        database.setHandle(session.get());
        exec("CREATE TABLE LINHA (NR NUMBER(10), TEXTO VARCHAR2(400), VALOR NUMBER(12,2))");
        // Must equal the name given to database below, by which the query finds it.
        rows.setDatabaseName("Data_Base");
        rows.sql().add("SELECT NR, TEXTO, VALOR FROM LINHA ORDER BY NR");
    }

    void exec(const std::string& sql) {
        std::vector<db::BoundParam> none;
        session->execute(sql, none);
    }
    void fill(int count, const std::string& text = "linha") {
        // Row 3 gets VALOR 30.5; a count of 0 opens the query empty.
        for (int nr = 1; nr <= count; ++nr)
            exec("INSERT INTO LINHA VALUES (" + std::to_string(nr) + ", '" + text + "', " + std::to_string(nr * 10) +
                 ".5)");
        rows.open();
    }
    // A band with a probe filling it.
    Band& probed(BandKind kind, const std::string& name, int height) {
        Band& band = report.addBand(kind, name);
        band.setHeight(height);
        band.add<Probe>(log).setBounds(0, 0, 100, height);
        return band;
    }
    std::vector<Drawn> drawnIn(const std::string& band) const {
        std::vector<Drawn> out;
        for (const Drawn& d : log)
            if (d.band == band) out.push_back(d);
        return out;
    }

    // Declared first, so destroyed last: database keeps a plain pointer to it.
    std::unique_ptr<db::SqlSession> session;
    db::Database database{"Data_Base"};
    db::Query rows{"Q_Linha"};
    Report report;
    std::vector<Drawn> log;
};

}  // namespace report::test
