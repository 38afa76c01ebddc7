-- Schema ORVEX_PCP: production planning and the batches produced.
-- One table per block, one column per line.

-- Batches of finished products: production and expiry dates, weight and tare.
-- Columns of the stand-in alone: ID_ITEM_RECEPCAO, ID_ORDEM_PRODUCAO, ID_PALETE, QUANTIDADE_UNIDADES, ID_ENDERECO.
CREATE TABLE ORVEX_PCP.LOTE_ENTRADA (
    CODIGO_EMPRESA NUMBER(5),
    CODIGO_SIF VARCHAR2(20),
    DATA_ABATE DATE,
    DATA_PRODUCAO DATE,
    DATA_VALIDADE DATE,
    ID_ITEM_RECEPCAO NUMBER(10),
    ID_LOTE_ENTRADA NUMBER(10) NOT NULL,
    ID_ORDEM_PRODUCAO NUMBER(10),
    ID_PALETE NUMBER(10),
    ID_TABELA_PCP NUMBER(10),
    NUMERO_CAIXA VARCHAR2(30),
    PESO NUMBER(15,3),
    PESO_LIQUIDO NUMBER(12,3),
    QUANTIDADE_UNIDADES NUMBER(10),
    SEQUENCIAL_PRODUTO NUMBER(10),
    TARA_TOTAL NUMBER(15,3),
    DATA_IMPRESSA DATE,
    DATA_ETIQUETA DATE,
    EXPEDIDO NUMBER(1),
    CANCELADO NUMBER(1),
    ID_ENDERECO NUMBER(10),
    PRIMARY KEY (ID_LOTE_ENTRADA)
);

-- Production orders of the production tables.
-- A table of the stand-in alone.
CREATE TABLE ORVEX_PCP.ORDEM_PRODUCAO (
    ID_ORDEM_PRODUCAO NUMBER(10) NOT NULL,
    DATA_ABATE DATE,
    ID_TABELA_PCP NUMBER(10),
    SIF VARCHAR2(20),
    PRIMARY KEY (ID_ORDEM_PRODUCAO)
);

-- Production tables.
-- A table of the stand-in alone.
CREATE TABLE ORVEX_PCP.TABELA_PCP (
    ID_TABELA_PCP NUMBER(10) NOT NULL,
    DATA DATE,
    DESCRICAO VARCHAR2(100),
    PRIMARY KEY (ID_TABELA_PCP)
);

-- Raw-material items received from elsewhere.
-- A table of the stand-in alone.
CREATE TABLE ORVEX_PCP.ITEM_RECEPCAO (
    ID_ITEM_RECEPCAO NUMBER(10) NOT NULL,
    DATA_ABATE DATE,
    SIF VARCHAR2(20),
    PRIMARY KEY (ID_ITEM_RECEPCAO)
);

-- Carcass quarter batches of a slaughter record; ID_LOTE_ENTRADA is the batch the quarter became.
-- Columns of the stand-in alone: ID_QUARTEIO, ID_BANDA.
CREATE TABLE ORVEX_PCP.QUARTEIO (
    ID_QUARTEIO NUMBER(10) NOT NULL,
    ID_BANDA NUMBER(1),
    ID_LOTE_ENTRADA NUMBER(10),
    ID_REGISTRO_ABATE NUMBER(10),
    PRIMARY KEY (ID_QUARTEIO)
);

-- Transfer orders between companies; TRANSF_SEQUENCIAL_PEDIDO is the sales
-- order generated from one.
-- Columns of the stand-in alone: ID_ORDEM_TRANSFERENCIA.
CREATE TABLE ORVEX_PCP.ORDEM_TRANSFERENCIA (
    ID_ORDEM_TRANSFERENCIA NUMBER(10) NOT NULL,
    CODIGO_EMPRESA NUMBER(5),
    DATA_CRIACAO DATE,
    TRANSF_SEQUENCIAL_PEDIDO NUMBER(10),
    PRIMARY KEY (ID_ORDEM_TRANSFERENCIA)
);

CREATE INDEX ORVEX_PCP.IX_ORDEM_TRANSF_PEDIDO ON ORVEX_PCP.ORDEM_TRANSFERENCIA (TRANSF_SEQUENCIAL_PEDIDO);

-- Cold storage: pallets of boxes (LOTE_ENTRADA.ID_PALETE) at warehouse
-- addresses inside chambers. The ERP does not name its address and chamber
-- tables to this library; these are ours: CAMARA (a chamber of a warehouse,
-- NAO_DISPONIVEL_VENDA 1 keeps its stock out of sale) and ENDERECO_CAMARA
-- (an address of a chamber). A box off any pallet has its own ID_ENDERECO.
-- Pallet SITUACAO "C" closed, "I" in stock.
-- Columns of the stand-in alone: ID_ENDERECO.
CREATE TABLE ORVEX_PCP.PALLET (
    ID_PALLET NUMBER(10) NOT NULL,
    SITUACAO VARCHAR2(1),
    ID_ENDERECO NUMBER(10),
    PRIMARY KEY (ID_PALLET)
);

-- A table of the stand-in alone.
CREATE TABLE ORVEX_PCP.CAMARA (
    ID_CAMARA NUMBER(10) NOT NULL,
    DESCRICAO VARCHAR2(60),
    ID_ALMOXARIFADO NUMBER(10),
    NAO_DISPONIVEL_VENDA NUMBER(1),
    PRIMARY KEY (ID_CAMARA)
);

-- A table of the stand-in alone.
CREATE TABLE ORVEX_PCP.ENDERECO_CAMARA (
    ID_ENDERECO NUMBER(10) NOT NULL,
    ID_CAMARA NUMBER(10),
    DESCRICAO VARCHAR2(60),
    PRIMARY KEY (ID_ENDERECO)
);
