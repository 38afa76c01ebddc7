/*
 * Fills an empty database with the demo set inside one transaction. The steps build on each other:
 * the schemas come first, then the role and the users, then the rows, and last the two images,
 * which are updates of rows the script has to have inserted. The images are kept as hexadecimal
 * text and bound as blobs after decoding.
 */
#include "erp/demo/DemoData.h"

#include "erp/Schema.h"
#include "erp/SqlScript.h"
#include "platform/db/Transaction.h"
#include "platform/oracle/Embedded.h"

#include <string_view>

namespace erp::demo {

extern const std::string_view kDemoRows;  // DemoRows.sql
extern const std::string_view kDemoLogoHex;  // Logotipo.png
extern const std::string_view kDemoLogoAnaliseHex;  // AnaliseCredito.jpg

namespace {

std::string fromHex(std::string_view hex) {
    // Setting bit 0x20 turns A to F into lower case, so both cases decode: "4F" gives 4 and 15,
    // joined as 79. The input must hold hexadecimal digits only, as nothing else is filtered out.
    const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(char(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return bytes;
}

}  // namespace

const std::vector<std::string>& demoUsers() {
    static const std::vector<std::string> users{"BRUNO", "ANA"};
    return users;
}

void createDemoDatabase(db::SqlSession& owner, const std::string& rolePassword, const std::string& userPassword) {
    db::Transaction::run(owner, [&] {
        createSchema(owner);
        oracle::createRole(owner, "ORVEX_USER", rolePassword);
        for (const std::string& user : demoUsers()) oracle::createUser(owner, user, userPassword);
        std::vector<db::BoundParam> none;
        for (const std::string& statement : splitSqlScript(kDemoRows)) owner.execute(statement, none);
        std::vector<db::BoundParam> logo{{"LOGOTIPO", db::Blob{fromHex(kDemoLogoHex)}}};
        owner.execute("UPDATE ORVEX_FIS.EMPRESA SET LOGOTIPO = :LOGOTIPO WHERE CODIGO_EMPRESA = 1", logo);
        std::vector<db::BoundParam> analise{{"LOGOTIPO", db::Blob{fromHex(kDemoLogoAnaliseHex)}}};
        owner.execute(
            "UPDATE ORVEX_FIN.TIPO_ANALISE_CREDITO SET SUPPLIER_LOGOTIPO = :LOGOTIPO WHERE ID_TIPO_ANALISE_CREDITO = "
            "62",
            analise);
    });
}

}  // namespace erp::demo
