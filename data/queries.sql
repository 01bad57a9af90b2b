-- Saved queries. Those without parameters are views; those with positional
-- parameters are statement texts in T_SAVED_QUERY whose "?" are bound in
-- order. Each statement takes its parameters once, in a first table P, and
-- casts them there, since callers may pass decimal text.

-- Organisation list of the chooser; iii is the node's image: 0 head, 1 branch.
CREATE VIEW Q_INSTITUTION AS
SELECT ID, PARENT_ID, NAME, CASE WHEN ID = PARENT_ID THEN 0 ELSE 1 END AS iii
FROM T_INSTITUTION
ORDER BY ID;

-- Buildings of section 1.2, written back to T_DATA by its key.
CREATE VIEW Q_LIST_BUILDING AS
SELECT ID, ID_FORM, ID_SECTION AS ID_Section, ID_ROW, Dic_Val, GR3, GR4, GR5, GR6, GR7, GR8
FROM T_DATA
WHERE ID_SECTION = 2
ORDER BY ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val;

CREATE VIEW Q_REGION AS
SELECT TER, ER, SortingAZ, Name FROM T_REGION ORDER BY SortingAZ, Name;

INSERT INTO T_SAVED_QUERY (NAME, SQL) VALUES
-- Rows of a section for which the organisation has no T_DATA record yet.
('Q_Count_Primary_Add',
 'WITH P(ORG, FORM, SEC) AS (SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER))
  SELECT R.ID_ROW_NUM FROM T_FORM_ROW AS R, P
  WHERE R.ID_FORM = P.FORM AND R.ID_SECTION = P.SEC
    AND NOT EXISTS (SELECT 1 FROM T_DATA AS D
                    WHERE D.ID = P.ORG AND D.ID_FORM = R.ID_FORM
                      AND D.ID_SECTION = R.ID_SECTION AND D.ID_ROW = R.ID_ROW_NUM)
  ORDER BY R.ID_ROW_NUM'),
-- Adds those rows with every value 0.
('Q_Primary_Add',
 'WITH P(ORG, FORM, SEC) AS (SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER))
  INSERT INTO T_DATA (ID, ID_FORM, ID_SECTION, ID_ROW, Dic_Val)
  SELECT P.ORG, R.ID_FORM, R.ID_SECTION, R.ID_ROW_NUM, 0 FROM T_FORM_ROW AS R, P
  WHERE R.ID_FORM = P.FORM AND R.ID_SECTION = P.SEC
    AND NOT EXISTS (SELECT 1 FROM T_DATA AS D
                    WHERE D.ID = P.ORG AND D.ID_FORM = R.ID_FORM
                      AND D.ID_SECTION = R.ID_SECTION AND D.ID_ROW = R.ID_ROW_NUM)'),
-- Buildings that may still be added to the organisation's row.
('Q_DIC_Building_UP',
 'WITH P(ORG, FORM, SEC, ROW) AS
    (SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER))
  SELECT B.ID_DIC AS KOD, B.NAME AS NAME, B.ID_DIC AS ID_DIC FROM T_DIC_Building AS B, P
  WHERE NOT EXISTS (SELECT 1 FROM T_DATA AS D
                    WHERE D.ID = P.ORG AND D.ID_FORM = P.FORM AND D.ID_SECTION = P.SEC
                      AND D.ID_ROW = P.ROW AND D.Dic_Val = B.ID_DIC)
  ORDER BY B.NAME'),
-- Protocol of one organisation, in the order the entries were written.
('Q_Err_Rep',
 'SELECT I.PARENT_ID AS PARENT_ID, E.ID AS ID, E.Form_ID AS Form_ID, I.NAME AS INSTITUTION,
         CASE WHEN E.Section_ID = 0 THEN ''Реквизиты'' ELSE S.NAME_SHORT END AS Section,
         CASE WHEN E.Section_ID = 0 THEN ''Реквизиты организации'' ELSE S.CAPTION END AS Section_name,
         E.STRK AS strk, E.Name AS err_name, E.ERR AS err_value, E.Section_ID AS Section_ID
  FROM T_ERROR AS E
  LEFT JOIN T_INSTITUTION AS I ON I.ID = E.ID
  LEFT JOIN T_SECTION AS S ON S.ID_FORM = E.Form_ID AND S.ID_SECTION = E.Section_ID
  WHERE E.ID = CAST(? AS INTEGER) AND E.Form_ID = CAST(? AS INTEGER)
  ORDER BY E.rowid'),
-- Protocol of all organisations, organisation by organisation.
('Q_Err_Rep_All_OU',
 'SELECT I.PARENT_ID AS PARENT_ID, E.ID AS ID, E.Form_ID AS Form_ID, I.NAME AS INSTITUTION,
         CASE WHEN E.Section_ID = 0 THEN ''Реквизиты'' ELSE S.NAME_SHORT END AS Section,
         CASE WHEN E.Section_ID = 0 THEN ''Реквизиты организации'' ELSE S.CAPTION END AS Section_name,
         E.STRK AS strk, E.Name AS err_name, E.ERR AS err_value, E.Section_ID AS Section_ID
  FROM T_ERROR AS E
  LEFT JOIN T_INSTITUTION AS I ON I.ID = E.ID
  LEFT JOIN T_SECTION AS S ON S.ID_FORM = E.Form_ID AND S.ID_SECTION = E.Section_ID
  WHERE E.Form_ID = CAST(? AS INTEGER)
  ORDER BY E.rowid'),
-- Values of the print form: one record per section and row of the form.
('Q_Report',
 'SELECT D.ID_SECTION AS RAZDEL_ID, D.ID_ROW AS STRK,
         D.GR3, D.GR4, D.GR5, D.GR6, D.GR7, D.GR8, D.GR9, D.GR10, D.GR11, D.GR12, D.GR13
  FROM T_DATA AS D
  INNER JOIN T_FORM_ROW AS R ON R.ID_FORM = D.ID_FORM AND R.ID_SECTION = D.ID_SECTION AND R.ID_ROW_NUM = D.ID_ROW
  WHERE D.ID = CAST(? AS INTEGER) AND D.ID_FORM = CAST(? AS INTEGER) AND D.ID_SECTION <> 2
  ORDER BY D.ID_SECTION, D.ID_ROW'),
-- Title page of the print form.
('Q_Titul',
 'SELECT I.*, R.Name AS REGION_NAME, O.NAME AS OKFS_NAME, G.NAME AS OKOGU_NAME
  FROM T_INSTITUTION AS I
  LEFT JOIN T_REGION AS R ON R.TER = I.TER
  LEFT JOIN T_TITUL_OKFS AS O ON O.ID = I.OKFS
  LEFT JOIN T_TITUL_OKOGU AS G ON G.ID = I.OKOGU
  WHERE I.ID = CAST(? AS INTEGER)'),
-- Buildings of the printed section 1.2.
('Q_R2',
 'SELECT B.NAME AS NAME, D.ID_ROW AS ID_ROW, printf(''%02d'', D.ID_ROW) AS ROW_NUM, D.Dic_Val AS Dic_Val,
         D.GR3, D.GR4, D.GR5, D.GR6, D.GR7, D.GR8
  FROM T_DATA AS D INNER JOIN T_DIC_Building AS B ON B.ID_DIC = D.Dic_Val
  WHERE D.ID = CAST(? AS INTEGER) AND D.ID_FORM = CAST(? AS INTEGER) AND D.ID_SECTION = 2
  ORDER BY D.ID_ROW, B.NAME');
