#pragma once
// The windows the host opens itself, on its own session: the freight-bill list
// and the sales order list. Shared by the host's run and by programs that
// start the system as the host does.
#include "platform/db/Database.h"
#include "platform/db/SqlSession.h"

#include <memory>

class TF_DigitacaoPedido;

namespace hostapp {

class F_Fretes_CTRC;
class RomaneioLibrary;

// The connection "Data_Base" that the host's windows use, on the host's
// session. Where one of that name exists already (a program carrying the
// library's code, whose connection is on the same session) that one serves.
class HostConnection {
public:
    explicit HostConnection(db::SqlSession& session);
    ~HostConnection();
    HostConnection(const HostConnection&) = delete;
    HostConnection& operator=(const HostConnection&) = delete;

private:
    std::unique_ptr<db::Database> own_;
};

// The shared look-up window that the order list's look-ups use, made unless
// one is there already, and freed with this object when it was made here.
class OrderListLookups {
public:
    OrderListLookups();
    ~OrderListLookups();
    OrderListLookups(const OrderListLookups&) = delete;
    OrderListLookups& operator=(const OrderListLookups&) = delete;

private:
    bool made_ = false;
};

// The freight-bill list with the bills of its filter listed (not yet shown).
F_Fretes_CTRC* createFreightBillList(RomaneioLibrary& library);

// The sales order list as the host's menu opens it, shown.
TF_DigitacaoPedido* openOrderListWindow();

}  // namespace hostapp
