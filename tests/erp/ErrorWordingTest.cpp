/*
 * Checks how a raw database error becomes the sentence a user reads, with one table row per kind
 * of message. Application errors keep their own text without code and stack, recognised constraint
 * and logon errors get a fixed sentence, and other text passes through trimmed. An empty message
 * gets a general sentence.
 */
#include "erp/packages/ErrorWording.h"

#include <gtest/gtest.h>

namespace {

struct WordingCase {
    // Ends up in the test's name through the generator at the end, so it must be unique and hold
    // only ASCII letters and digits.
    const char* name;
    const char* raw;
    const char* wording;
};

class ErpUserWording : public testing::TestWithParam<WordingCase> {};

TEST_P(ErpUserWording, ReadsAsTheUserShouldSeeIt) {
    EXPECT_EQ(erp::packages::userWording(GetParam().raw), GetParam().wording);
}

// An application error wins even when it is not on the first line: ORA-20105 below ORA-06550 gives
// "Limite excedido". If no text follows the code, the trimmed raw message is used, so the user
// never sees a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErpUserWording,
    testing::Values(
        WordingCase{
            "ApplicationErrorLosesCodeAndStack",
            "ORA-20001: Pedido sem itens!\nORA-06512: at \"ORVEX_VEN.PKG_PEDIDO\", line 12\nORA-06512: at line 1",
            "Pedido sem itens!"},
        WordingCase{"ApplicationErrorInsideAnotherError", "ORA-06550: line 1\nORA-20105: Limite excedido",
                    "Limite excedido"},
        WordingCase{"DuplicateKey", "ORA-00001: unique constraint (ORVEX_VEN.PK_ROMANEIO) violated",
                    "Registro já cadastrado. Verifique os dados informados!"},
        WordingCase{"DuplicateKeyOfTheEmbeddedDatabase", "UNIQUE constraint failed: ROMANEIO.SEQUENCIAL_ROMANEIO",
                    "Registro já cadastrado. Verifique os dados informados!"},
        WordingCase{"ChildRecords", "ORA-02292: integrity constraint (X) violated - child record found",
                    "Este registro não pode ser excluído, pois possui registros relacionados!"},
        WordingCase{"MissingRequiredValue", "NOT NULL constraint failed: ROMANEIO.DATA",
                    "Campo obrigatório não informado. Verifique os dados informados!"},
        WordingCase{"WrongPassword", "ORA-01017: invalid username/password; logon denied",
                    "Usuário ou senha inválidos!"},
        WordingCase{"UnknownErrorReadsRaw", "  Access violation at address 0040A1B2  ",
                    "Access violation at address 0040A1B2"},
        WordingCase{"EmptyApplicationTextReadsRaw", "ORA-20001: ", "ORA-20001:"},
        WordingCase{"EmptyMessage", "", "Ocorreu um erro inesperado."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
