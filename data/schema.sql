-- Schema of the form database. The program reads and writes rows only;
-- this file is the one place where tables are made.
PRAGMA foreign_keys = ON;

CREATE TABLE T_TYPE_DB (
    TYPE_DB INTEGER
);

CREATE TABLE T_FORMS (
    ID       INTEGER PRIMARY KEY,
    Selfname TEXT
);

CREATE TABLE T_REGION (
    TER       TEXT(5) PRIMARY KEY,
    ER        TEXT(3),
    SortingAZ INTEGER,
    Name      TEXT(50)
);

CREATE TABLE T_TITUL_VID    (ID INTEGER PRIMARY KEY, NAME TEXT(50), KODNAME TEXT(50));
CREATE TABLE T_TITUL_KAT    (ID INTEGER PRIMARY KEY, NAME TEXT(50));
CREATE TABLE T_TITUL_STATUS (ID INTEGER PRIMARY KEY, NAME TEXT(50));
CREATE TABLE T_TITUL_TYPE   (ID INTEGER PRIMARY KEY, NAME TEXT(50));
CREATE TABLE T_TITUL_OKOGU  (ID INTEGER PRIMARY KEY, KODNAME TEXT(255), NAME TEXT(50));
CREATE TABLE T_TITUL_OKFS   (ID INTEGER PRIMARY KEY, KODNAME TEXT(50), NAME TEXT(255),
                             Selected INTEGER NOT NULL DEFAULT 0);

-- Codes are not declared as foreign keys into the dictionaries: an organisation
-- list or a branch file may carry a code that this copy's dictionary lacks, and
-- it must still load.
CREATE TABLE T_INSTITUTION (
    ID                   INTEGER PRIMARY KEY,
    PARENT_ID            INTEGER,
    NAME                 TEXT(255),
    NAME_FULL            TEXT,
    OKPO                 TEXT(8),
    TER                  TEXT(5),
    POST                 TEXT(255),
    Leader_Fio           TEXT(100),
    Leader_Tel           TEXT(100),
    Responsible_Position TEXT(100),
    Responsible_Fio      TEXT(100),
    Responsible_Tel      TEXT(100),
    Bookkeeper_Fio       TEXT(100),
    Data                 DATETIME,
    Website              TEXT(50),
    Email                TEXT(50),
    OKFS                 INTEGER,
    OKOPF                TEXT(50),
    OKOGU                INTEGER,
    VID_OU               INTEGER,
    KAT_OU               INTEGER,
    STATUS_OU            INTEGER,
    TYPE_OU              INTEGER,
    OKIN                 INTEGER,
    OKATO                TEXT(50),
    INN                  TEXT(12),
    KPP                  TEXT(9),
    OGRN                 TEXT(13),
    ORG_TYPE             TEXT(50)
);

CREATE TABLE T_SECTION (
    ID_FORM    INTEGER NOT NULL,
    ID_SECTION INTEGER NOT NULL,
    ID_TYPE    INTEGER,
    NAME_SHORT TEXT,
    CAPTION    TEXT,
    OKEI       TEXT,
    InRep      INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (ID_FORM, ID_SECTION)
);

CREATE TABLE T_SECTION_Appendix (
    ID_FORM    INTEGER NOT NULL,
    ID_TYPE    INTEGER,
    ID_SECTION INTEGER NOT NULL,
    CAPTION    TEXT,
    OKEI       TEXT,
    PRIMARY KEY (ID_FORM, ID_SECTION)
);

CREATE TABLE T_FORM_ROW (
    ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_FORM            INTEGER NOT NULL,
    ID_SECTION         INTEGER NOT NULL,
    ID_ROW_NUM         INTEGER NOT NULL,
    ID_ROW_NUM_Display TEXT(50),
    NAME_ROW           TEXT(200),
    NAME_TAB_ROW       TEXT(255),
    ID_TYPE_ROW        INTEGER,
    SECTION_TYPE       INTEGER,
    UNIQUE (ID_FORM, ID_SECTION, ID_ROW_NUM)
);

CREATE TABLE T_FORM_COL (
    ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_FORM            INTEGER NOT NULL,
    ID_SECTION         INTEGER NOT NULL,
    ID_COLUMN_NUM      INTEGER NOT NULL,
    ID_Type_Col        INTEGER,
    NAME               TEXT(255),
    Width              INTEGER,
    Field              TEXT(50),
    Alignment          TEXT(50),
    FieldDisplayFormat TEXT,
    FieldEditFormat    TEXT,
    UNIQUE (ID_FORM, ID_SECTION, ID_COLUMN_NUM)
);

CREATE TABLE T_FORM_COL_Appendix (
    ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_FORM            INTEGER NOT NULL,
    ID_SECTION         INTEGER NOT NULL,
    ID_COLUMN_NUM      INTEGER NOT NULL,
    ID_Type_Col        INTEGER,
    NAME               TEXT(255),
    Width              INTEGER,
    Field              TEXT(50),
    Alignment          TEXT(50),
    FieldDisplayFormat TEXT,
    FieldEditFormat    TEXT,
    UNIQUE (ID_FORM, ID_SECTION, ID_COLUMN_NUM)
);

CREATE TABLE T_Cell_ReadOnly (
    ID_Form      INTEGER NOT NULL,
    ID_Section   INTEGER NOT NULL,
    ID_Row       INTEGER NOT NULL,
    ID_Col       INTEGER NOT NULL,
    ID_TYPE_CELL INTEGER NOT NULL,
    PRIMARY KEY (ID_Form, ID_Section, ID_Row, ID_Col)
);

CREATE TABLE T_DIC_Building (
    ID_DIC INTEGER PRIMARY KEY,
    NAME   TEXT(50)
);

-- Values of the form. Dic_Val is the building in section 1.2 and 0 elsewhere.
CREATE TABLE T_DATA (
    ID         INTEGER NOT NULL REFERENCES T_INSTITUTION (ID) ON DELETE CASCADE,
    ID_FORM    INTEGER NOT NULL,
    ID_SECTION INTEGER NOT NULL CHECK (ID_SECTION BETWEEN 0 AND 255),
    ID_ROW     INTEGER NOT NULL CHECK (ID_ROW BETWEEN 0 AND 255),
    Dic_Val    INTEGER NOT NULL DEFAULT 0,
    GR3  REAL NOT NULL DEFAULT 0,
    GR4  REAL NOT NULL DEFAULT 0,
    GR5  REAL NOT NULL DEFAULT 0,
    GR6  REAL NOT NULL DEFAULT 0,
    GR7  REAL NOT NULL DEFAULT 0,
    GR8  REAL NOT NULL DEFAULT 0,
    GR9  REAL NOT NULL DEFAULT 0,
    GR10 REAL NOT NULL DEFAULT 0,
    GR11 REAL NOT NULL DEFAULT 0,
    GR12 REAL NOT NULL DEFAULT 0,
    GR13 REAL NOT NULL DEFAULT 0,
    PRIMARY KEY (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val)
);

CREATE TABLE T_ERROR (
    ID         INTEGER,
    Form_ID    INTEGER,
    Section_ID INTEGER,
    STRK       INTEGER,
    Name       TEXT(255),
    ERR        TEXT(255)
);

CREATE TABLE T_Control (
    ID           INTEGER PRIMARY KEY,
    NAME         TEXT(255),
    RESULT_CONTR TEXT(100)
);

-- Saved queries that take positional parameters: statement text with "?"
-- placeholders, bound in order. Saved queries without parameters are views.
CREATE TABLE T_SAVED_QUERY (
    NAME TEXT PRIMARY KEY,
    SQL  TEXT NOT NULL
);
