// Statement execution on an in-memory ERP database: each input runs as one
// statement (a PL/SQL block when it starts with BEGIN or DECLARE) inside a
// transaction that is rolled back afterwards. SQLite's own work per input is
// capped by a progress handler, and its heap by a hard limit. A statement
// that ends the transaction itself (COMMIT, DDL that commits) leaves the
// database changed, so it is built anew for the next input.
// db::DatabaseError and db::DatasetError are expected outcomes; any other
// exception, a crash or a sanitizer report is a finding.
#include "erp/Packages.h"
#include "erp/Schema.h"
#include "platform/db/DatasetError.h"
#include "platform/db/SqlSession.h"
#include "platform/oracle/Embedded.h"
#include "platform/oracle/internal/EmbeddedSession.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Progress callbacks come every kStepsPerCall virtual-machine steps; an input
// gets kMaxCalls of them (some 20 million steps).
constexpr int kStepsPerCall = 1000;
constexpr long kMaxCalls = 20000;
constexpr sqlite3_int64 kHeapLimit = 512LL * 1024 * 1024;

long progressCalls = 0;

int onProgress(void*) { return ++progressCalls > kMaxCalls ? 1 : 0; }

// A few rows for the statements to find, as the ERP tests write them.
const char* const kRows[] = {
    "INSERT INTO ORVEX_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES (1, 'Frigorífico Um', "
    "'FRIG')",
    "INSERT INTO ORVEX_VEN.PARAMETROS (CODIGO_EMPRESA, FRETE_PADRAO, LAYOUT_INTEGRACAO) VALUES (1, 3, 'R')",
    "INSERT INTO ORVEX.PERMISSAO_EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES (USER, 1)",
    "INSERT INTO ORVEX_PEC.CATEGORIA_PESAGEM (ID_CATEGORIA_PESAGEM, CONFERE_FATURAMENTO) VALUES (1, 0)",
    "INSERT INTO ORVEX_PEC.PESAGEM (ID_PESAGEM, CODIGO_EMPRESA, ID_CATEGORIA_PESAGEM, PLACA, TARA, DATA_TARA, "
    "CANCELADO, DATA_CRIACAO) VALUES (9, 1, 1, ' ABC1234 ', 0, SYSDATE, 1, SYSDATE - 1)",
    "INSERT INTO ORVEX_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, OBSERVACOES, SITUACAO, ID_PESAGEM) "
    "VALUES (11, 1, TO_DATE('10/02/2024 14:30', 'DD/MM/YYYY HH24:MI'), 'Setor 1 - Centro', 'A', 9)",
};

struct ErpDatabase {
    std::unique_ptr<db::SqlSession> session;
    oracle::EmbeddedSession* embedded = nullptr;

    void build() {
        session.reset();
        session = oracle::openOwner(":memory:");
        embedded = dynamic_cast<oracle::EmbeddedSession*>(session.get());
        if (!embedded) {
            std::fprintf(stderr, "FuzzExecute: the embedded session is not an EmbeddedSession\n");
            std::abort();
        }
        erp::createSchema(*session);
        std::vector<db::BoundParam> none;
        for (const char* sql : kRows) session->execute(sql, none);
        session->execute("BEGIN ORVEX.SET_NLS_PARAMETERS; END;", none);
        sqlite3_progress_handler(embedded->handle(), kStepsPerCall, onProgress, nullptr);
    }
};

ErpDatabase& database() {
    static ErpDatabase* d = [] {
        erp::registerPackages();
        sqlite3_hard_heap_limit64(kHeapLimit);
        auto* made = new ErpDatabase;
        made->build();
        return made;
    }();
    return *d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ErpDatabase& d = database();
    std::vector<db::BoundParam> params;
    progressCalls = 0;
    d.session->startTransaction();
    try {
        d.session->execute(text, params);
    } catch (const db::DatabaseError&) {
    } catch (const db::DatasetError&) {}
    progressCalls = 0;
    if (d.session->inTransaction()) {
        d.session->rollback();
    } else {
        d.build();
    }
    return 0;
}
