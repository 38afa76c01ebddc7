#pragma once
// Whether an order of a customer with overdue items may go into a load: the
// one question and supervisor log-in that the order list and the load
// assembly dialog both ask.
#include "platform/db/Query.h"
#include "platform/db/Value.h"
#include "platform/forms/Component.h"

#include <string>

namespace orders {

// `titulos` is the open query of the customer's overdue items, first the
// oldest, with RAZAO_SOCIAL and the due date in `campoVencimento`. Without
// items the order goes in as the connected user's. Otherwise the user is
// asked; Yes opens the supervisor log-in (`F_Login_Confirmacao`, owned by
// `owner`), whose user needs the right to include overdue customers. True when
// the order goes in, with `usuario` and `data` saying who let it in and when.
bool ConfirmaClienteInadimplente(forms::Component* owner, double codigoCliente, db::Query& titulos,
                                 const std::string& campoVencimento, std::string& usuario, db::DateTime& data);

}  // namespace orders
