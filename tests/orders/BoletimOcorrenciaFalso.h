/*
 * Publishes a fake window through the global orders::janelaBoletimOcorrencia for as long as the
 * object lives, so code that reads that pointer reaches this object. The constructor only prepares
 * the two queries; their rows are there once abre() has bound the report's id and opened them. An
 * order handed to recebePedido is kept by address, given back by pedido() and counted for the test
 * to check.
 */
#pragma once
// A stand-in for the ERP's return-report window: report `boletim`'s record
// and transport data read from ORVEX_VEN.BOLETIM_OCORRENCIA_DEV, the order
// slot, and the switch. Registered while it lives.
#include "orders/JanelaBoletimOcorrencia.h"

#include "platform/db/Query.h"

namespace orders_test {

class BoletimOcorrenciaFalso : public orders::JanelaBoletimOcorrencia {
public:
    explicit BoletimOcorrenciaFalso(double boletim) : boletim_(boletim) {
        registro.setDatabaseName("Data_Base");
        registro.sql().setText(
            "SELECT ID_BOLETIM_OCORRENCIA_DEV ID_BOLETIM_OCORRENCIA_DEV, PENDENTE_REFATURAMENTO, '----' "
            "DESC_RAFATURAMENTO"
            " FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID");
        registro.setCachedUpdates(true);
        transporte.setDatabaseName("Data_Base");
        transporte.sql().setText(
            "SELECT UF_PLACA, CODIGO_VEICULO, PLACA_VEICULO, PLACA_CARRETA, PLACA_CARRETA2, NUMERO_LACRE,"
            " SEQUENCIAL_TRANSPORTADORA FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID");
        // One instance at a time: the destructor sets the pointer to null and restores no earlier
        // window.
        orders::janelaBoletimOcorrencia = this;
    }
    ~BoletimOcorrenciaFalso() override { orders::janelaBoletimOcorrencia = nullptr; }

    // Reads the report's record and transport data.
    void abre() {
        // Closing first lets a test call abre() again to read a row it has changed since.
        for (db::Query* q : {&registro, &transporte}) {
            q->close();
            q->paramByName("ID").setAsFloat(boletim_);
            q->open();
        }
    }

    double id_boletim_ocorrencia_dev() override { return boletim_; }
    db::Dataset& registroBoletim() override { return registro; }
    // With comTransporte off the caller gets null, the case of a report without transport data.
    db::Dataset* dadosTransporte() override { return comTransporte ? &transporte : nullptr; }
    void recebePedido(db::Dataset& p) override {
        pedido_ = &p;
        ++pedidosRecebidos;
    }
    db::Dataset* pedido() override { return pedido_; }
    bool chaveVisivel() override { return chave; }

    db::Query registro;
    db::Query transporte;
    bool comTransporte = true;
    bool chave = false;
    int pedidosRecebidos = 0;

private:
    double boletim_;
    db::Dataset* pedido_ = nullptr;
};

}  // namespace orders_test
