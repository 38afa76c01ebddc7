#pragma once
// The assignor's bank account.
#include "banking/qzBanco.h"

#include <QString>

namespace banking {

class TqzContaBancaria {
public:
    TqzBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    // Correspondent bank: selects variants of some banks' rules.
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString NomeCliente;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    // 1 = show the nosso-número check digit on the slip.
    int ImprimirDigitoBoleto = 0;
    // 1 = bank 237's standard nosso-número layout on the slip.
    int NossoNumeroRegraPadrao = 0;
    QString BoletoResponsabilidade;

    // Copies every property.
    void Assign(const TqzContaBancaria& AContaBancaria) { *this = AContaBancaria; }
};

}  // namespace banking
