/*
 * Gives each test its own in-memory database behind an Oracle-style session, already holding the
 * tables and rows the tests count on. SetUp names the database, opens the session and sends the
 * DDL and inserts through run(), the same path the tests use. A derived fixture that overrides
 * SetUp must call this one before running any SQL.
 */
#pragma once
// A fresh shared in-memory database per test, with a few load and employee rows.
#include "platform/oracle/Clock.h"
#include "platform/oracle/DateFormat.h"
#include "platform/oracle/Embedded.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

class OracleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The counter keeps names distinct within the process. With a shared cache, a second
        // session opened on the same uri sees the same data, as long as one connection stays open.
        uri = "file:oracle_test_" + std::to_string(counter++) + "?mode=memory&cache=shared";
        s = oracle::openOwner(uri);
        // Tests rely on these values: two loads of company 1, weighing 1500.5 and 800. FUNCIONARIO
        // is created in lower case and filled in upper case, so names must match regardless of
        // case.
        for (const char* ddl : {
                 "CREATE TABLE ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) PRIMARY KEY, CODIGO_EMPRESA "
                 "NUMBER(4), "
                 "DATA DATE, PESO NUMBER(12,2), OBS VARCHAR2(40), MOTORISTA NUMBER(10), XML CLOB, FOTO BLOB)",
                 "CREATE TABLE orvex_rh.funcionario (codigo_funcionario NUMBER(10), nome VARCHAR2(60), username "
                 "VARCHAR2(30))",
                 "CREATE SEQUENCE ORVEX_VEN.SQ_ROMANEIO START WITH 10",
                 "CREATE GLOBAL TEMPORARY TABLE ORVEX.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER, DATA DATE, "
                 "CARACTER VARCHAR2(100)) ON COMMIT PRESERVE ROWS",
                 "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PESO, OBS, MOTORISTA) "
                 "VALUES (1, 1, TO_DATE('10/02/2024', 'DD/MM/YYYY'), 1500.5, 'Primeira', 7)",
                 "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PESO, OBS, MOTORISTA) "
                 "VALUES (2, 1, TO_DATE('11/02/2024', 'DD/MM/YYYY'), 800, 'segunda', NULL)",
                 "INSERT INTO ORVEX_RH.FUNCIONARIO VALUES (7, 'João da Silva', 'JOAO')",
             })
            run(ddl);
    }
    // Keeps a clock set by one test from reaching the next.
    void TearDown() override { oracle::setClockForTests({}); }

    // The parameters are a copy, so OUT values are dropped; call s->execute with a named vector to
    // read them.
    db::ResultSet run(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        return s->execute(sql, params);
    }
    // No rows gives a null, the same as a null first cell, so this cannot tell the two apart.
    db::Value first(const std::string& sql, std::vector<db::BoundParam> params = {}) {
        auto rs = s->execute(sql, params);
        if (rs.rows.empty() || rs.rows[0].empty()) return db::Value{};
        return rs.rows[0][0];
    }
    static db::DateTime date(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
        return {oracle::fromCivil({y, m, d, hh, mi, ss})};
    }

    std::string uri;
    std::unique_ptr<db::SqlSession> s;
};
