#pragma once
// Fixture: the order list over the demo database (user BRUNO, company 1,
// program 263), shown, with a scripted user interface; `localiza` brings one
// order into the list.
#include "orders/U_DigitacaoPedido.h"
#include "platform/forms/Form.h"
#include "platform/forms/testing/ScriptedUi.h"
#include "tests/support/DemoSession.h"

#include <gtest/gtest.h>

#include <string>

namespace orders_test {

class PedidoListaDemo : public testing::Test {
protected:
    // `nome` names the shared in-memory database of the fixture.
    explicit PedidoListaDemo(const std::string& nome) : demo(nome) {
        demo.run("BEGIN ORVEX.PKG_ORVEX.SET_PROGRAMA(263); END;");
    }
    void SetUp() override {
        lista = forms::Form::create<TF_DigitacaoPedido>(nullptr);
        lista->FormShow(lista);
    }
    void TearDown() override { delete lista; }
    void localiza(int pedido) {
        lista->ComboCampo->setItemIndex(0);
        lista->ComboOperador->setItemIndex(3);
        lista->Word_Search->setText(std::to_string(pedido));
        lista->B_LocalizaClick(lista);
        ASSERT_EQ(lista->MainTable->recordCount(), 1) << pedido;
    }

    forms::testing::ScriptedUi ui;
    testsupport::DemoSession demo;
    TF_DigitacaoPedido* lista = nullptr;
};

}  // namespace orders_test
