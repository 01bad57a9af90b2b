-- Metadata of form 227: the sections with their titles and units, the grid
-- rows and columns with number formats, and the cells that may not be typed.
-- The grids are built from these rows at start, so the data here is the form.

INSERT INTO T_TYPE_DB (TYPE_DB) VALUES (0);
INSERT INTO T_FORMS (ID, Selfname) VALUES (227, 'ZORBIS');

-- Section 1.2 is of kind 1: its tab is laid out by hand, not generated.
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 1, 2, '1.1', 'Площадь зданий (помещений) организации', 'Код по ОКЕИ: тысяча квадратных метров - 058', 1);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 2, 1, '1.2', 'Характеристика здания (зданий)', 'Код по ОКЕИ: единица - 642', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 3, 2, '1.3', 'Персональные компьютеры организации', 'Код по ОКЕИ: единица - 642, миллион рублей - 385 (строки 13 - 15, с двумя десятичными знаками)', 1);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 4, 2, '1.4', 'Средства информационных и коммуникационных технологий (ИКТ), введённые в эксплуатацию в отчётном году', 'Код по ОКЕИ: единица - 642', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 5, 2, '1.5', 'Электронные образовательные и библиотечные ресурсы', 'Код по ОКЕИ: единица - 642', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 6, 2, '2.1', 'Компьютерная техника и её подключение к сетям передачи данных', 'Код по ОКЕИ: единица - 642', 1);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 7, 2, '2.2', 'Использование информационных систем', 'Указывается код: да - 1, нет - 2', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 8, 2, '2.3', 'Скорость доступа к сети Интернет', 'Указывается код скорости доступа от 1 до 8 (код 8 - только для строк 02 - 04)', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 9, 2, '2.4', 'Размещение информации на официальном сайте организации в сети Интернет', 'Указывается код: да - 1, нет - 2', 1);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 10, 2, '2.5', 'Доступность официального сайта и электронной информационно-образовательной среды', 'Указывается код: да - 1, нет - 2', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 11, 2, '2.6', 'Применение электронного обучения и дистанционных образовательных технологий', 'Код по ОКЕИ: человек - 792', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 12, 2, '2.7', 'Электронные сервисы организации', 'Код по ОКЕИ: единица - 642 (строки 01 - 08), строки 09 - 11: код да - 1, нет - 2', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 13, 2, '3.1', 'Затраты на информационные и коммуникационные технологии по источникам финансирования', 'Код по ОКЕИ: тысяча рублей - 384 (с одним десятичным знаком)', 1);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 14, 2, '3.2', 'Численность работников и использование ими ИКТ', 'Код по ОКЕИ: человек - 792 (с одним десятичным знаком)', 1);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 15, 2, '3.3', 'Приобретение и аренда средств и услуг ИКТ', 'Код по ОКЕИ: единица - 642 (графы 3, 4), тысяча рублей - 384 (графы 5 - 13, с одним десятичным знаком)', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 16, 2, '3.4.1', 'Объём обучения работников в области ИКТ', 'Код по ОКЕИ: человеко-час - 539 (с одним десятичным знаком)', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 17, 2, '3.4.2', 'Численность работников, прошедших обучение в области ИКТ', 'Код по ОКЕИ: человек - 792', 0);
INSERT INTO T_SECTION (ID_FORM, ID_SECTION, ID_TYPE, NAME_SHORT, CAPTION, OKEI, InRep) VALUES (227, 18, 2, '3.5', 'Приобретение средств и услуг ИКТ в отчётном году', 'Код по ОКЕИ: единица - 642 (графы 3 - 5), тысяча рублей - 384 (графа 6)', 0);

INSERT INTO T_SECTION_Appendix (ID_FORM, ID_TYPE, ID_SECTION, CAPTION, OKEI) VALUES (227, 2, 3, 'Справочно: компьютерные классы и списание техники', 'Код по ОКЕИ: единица - 642');
INSERT INTO T_SECTION_Appendix (ID_FORM, ID_TYPE, ID_SECTION, CAPTION, OKEI) VALUES (227, 2, 13, 'Справочно: отдельные виды затрат на ИКТ', 'Код по ОКЕИ: тысяча рублей - 384 (с одним десятичным знаком)');
INSERT INTO T_SECTION_Appendix (ID_FORM, ID_TYPE, ID_SECTION, CAPTION, OKEI) VALUES (227, 2, 14, 'Справочно: подразделение ИКТ и обучение работников', 'Строка 20: код да - 1, нет - 2, строка 21: код по ОКЕИ: человек - 792');

-- Rows: SECTION_TYPE 2 puts a row into the appendix grid below the main one.
-- 1.1
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 1, '01', 'Общая площадь зданий (помещений) - всего (сумма строк 02, 03, 07, 08, 09)', 'Общая площадь зданий (помещений) - всего (сумма строк 02, 03, 07, 08, 09)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 2, '02', 'в том числе: административных зданий', 'в том числе: административных зданий', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 3, '03', 'учебно-лабораторных зданий', 'учебно-лабораторных зданий', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 4, '04', 'из неё (из строки 03): учебная', 'из неё (из строки 03): учебная', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 5, '05', 'учебно-вспомогательная', 'учебно-вспомогательная', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 6, '06', 'из неё (из строки 05): компьютерных классов', 'из неё (из строки 05): компьютерных классов', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 7, '07', 'общежитий', 'общежитий', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 8, '08', 'спортивных сооружений', 'спортивных сооружений', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 9, '09', 'прочих зданий', 'прочих зданий', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 1, 10, '10', 'Из строки 03: площадь, охваченная беспроводным доступом (Wi-Fi)', 'Из строки 03: площадь, охваченная беспроводным доступом (Wi-Fi)', 2, 1);

-- 1.2
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 2, 1, '01', 'Учебно-лабораторные здания (корпуса)', 'Учебно-лабораторные здания (корпуса)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 2, 2, '02', 'Общежития', 'Общежития', 2, 1);

-- 1.3
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 1, '01', 'Персональные компьютеры - всего (сумма строк 02, 09, 12)', 'Персональные компьютеры - всего (сумма строк 02, 09, 12)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 2, '02', 'в том числе: используемые в учебных целях', 'в том числе: используемые в учебных целях', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 3, '03', 'из них: в компьютерных классах', 'из них: в компьютерных классах', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 4, '04', 'из них: в классах с доступом к сети Интернет', 'из них: в классах с доступом к сети Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 5, '05', 'в лабораториях', 'в лабораториях', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 6, '06', 'в библиотеке (читальных залах)', 'в библиотеке (читальных залах)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 7, '07', 'в прочих учебных помещениях', 'в прочих учебных помещениях', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 8, '08', 'из них: в мультимедийных аудиториях', 'из них: в мультимедийных аудиториях', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 9, '09', 'используемые в управленческой деятельности', 'используемые в управленческой деятельности', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 10, '10', 'из них: подключённые к системе электронного документооборота', 'из них: подключённые к системе электронного документооборота', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 11, '11', 'из них: с защищённым каналом связи', 'из них: с защищённым каналом связи', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 12, '12', 'используемые в научных исследованиях', 'используемые в научных исследованиях', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 13, '13', 'Балансовая стоимость персональных компьютеров - всего, млн руб.', 'Балансовая стоимость персональных компьютеров - всего, млн руб.', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 14, '14', 'из неё: приобретённых за счёт бюджетных средств', 'из неё: приобретённых за счёт бюджетных средств', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 15, '15', 'приобретённых за счёт средств от приносящей доход деятельности', 'приобретённых за счёт средств от приносящей доход деятельности', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 16, '16', 'Число компьютерных классов', 'Число компьютерных классов', 2, 2);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 17, '17', 'Число рабочих мест в компьютерных классах', 'Число рабочих мест в компьютерных классах', 2, 2);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 18, '18', 'из них: оборудованных для обучающихся с ограниченными возможностями здоровья', 'из них: оборудованных для обучающихся с ограниченными возможностями здоровья', 2, 2);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 3, 19, '19', 'Число персональных компьютеров, списанных в отчётном году', 'Число персональных компьютеров, списанных в отчётном году', 2, 2);

-- 1.4
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 4, 1, '01', 'Введено в эксплуатацию - всего', 'Введено в эксплуатацию - всего', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 4, 2, '02', 'из них: используемые в образовательном процессе', 'из них: используемые в образовательном процессе', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 4, 3, '03', 'из них: в компьютерных классах', 'из них: в компьютерных классах', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 4, 4, '04', 'приспособленные для обучающихся с ограниченными возможностями здоровья', 'приспособленные для обучающихся с ограниченными возможностями здоровья', 2, 1);

-- 1.5
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 5, 1, '01', 'Электронные образовательные ресурсы (электронные курсы) - всего', 'Электронные образовательные ресурсы (электронные курсы) - всего', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 5, 2, '02', 'из них: собственной разработки', 'из них: собственной разработки', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 5, 3, '03', 'Электронные библиотечные системы, к которым обеспечен доступ', 'Электронные библиотечные системы, к которым обеспечен доступ', 2, 1);

-- 2.1
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 1, '01', 'Персональные компьютеры - всего', 'Персональные компьютеры - всего', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 2, '02', 'в том числе: настольные', 'в том числе: настольные', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 3, '03', 'портативные (ноутбуки, планшеты)', 'портативные (ноутбуки, планшеты)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 4, '04', 'из строки 01: со сроком эксплуатации не более 5 лет', 'из строки 01: со сроком эксплуатации не более 5 лет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 5, '05', 'из строки 01: имеющие доступ к сети Интернет', 'из строки 01: имеющие доступ к сети Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 6, '06', 'из строки 01: имеющие доступ к электронной информационно-образовательной среде', 'из строки 01: имеющие доступ к электронной информационно-образовательной среде', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 7, '07', 'из строки 01: с лицензионным программным обеспечением', 'из строки 01: с лицензионным программным обеспечением', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 8, '08', 'Серверы - всего', 'Серверы - всего', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 9, '09', 'из них: с доступом из сети Интернет', 'из них: с доступом из сети Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 10, '10', 'Точки беспроводного доступа (Wi-Fi)', 'Точки беспроводного доступа (Wi-Fi)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 11, '11', 'Интерактивные доски и панели', 'Интерактивные доски и панели', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 12, '12', 'Мультимедийные проекторы', 'Мультимедийные проекторы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 13, '13', 'Многофункциональные устройства (принтеры, сканеры, копиры)', 'Многофункциональные устройства (принтеры, сканеры, копиры)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 6, 14, '14', 'Системы видеоконференцсвязи', 'Системы видеоконференцсвязи', 2, 1);

-- 2.2
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 1, '01', 'Система электронного документооборота', 'Система электронного документооборота', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 2, '02', 'Автоматизированная система управления организацией (кадры, бухгалтерия)', 'Автоматизированная система управления организацией (кадры, бухгалтерия)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 3, '03', 'Электронная информационно-образовательная среда', 'Электронная информационно-образовательная среда', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 4, '04', 'Система дистанционного обучения', 'Система дистанционного обучения', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 5, '05', 'Электронный каталог библиотеки', 'Электронный каталог библиотеки', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 6, '06', 'Система учёта контингента обучающихся', 'Система учёта контингента обучающихся', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 7, '07', 'Система управления учебным процессом (расписание, нагрузка)', 'Система управления учебным процессом (расписание, нагрузка)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 8, '08', 'Система проверки работ на заимствования', 'Система проверки работ на заимствования', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 9, '09', 'Официальный сайт организации в сети Интернет', 'Официальный сайт организации в сети Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 10, '10', 'Корпоративная электронная почта', 'Корпоративная электронная почта', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 11, '11', 'Система видеонаблюдения и контроля доступа', 'Система видеонаблюдения и контроля доступа', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 7, 12, '12', 'Система антивирусной защиты информации', 'Система антивирусной защиты информации', 2, 1);

-- 2.3
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 8, 1, '01', 'Максимальная скорость доступа к сети Интернет', 'Максимальная скорость доступа к сети Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 8, 2, '02', 'по волоконно-оптической линии связи', 'по волоконно-оптической линии связи', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 8, 3, '03', 'по беспроводному каналу (радиодоступ, мобильная связь)', 'по беспроводному каналу (радиодоступ, мобильная связь)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 8, 4, '04', 'по спутниковому каналу', 'по спутниковому каналу', 2, 1);

-- 2.4
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 1, '01', 'Сведения об образовательной организации', 'Сведения об образовательной организации', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 2, '02', 'Структура и органы управления образовательной организацией', 'Структура и органы управления образовательной организацией', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 3, '03', 'Документы', 'Документы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 4, '04', 'Образование', 'Образование', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 5, '05', 'Образовательные стандарты', 'Образовательные стандарты', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 6, '06', 'Руководство. Педагогический (научно-педагогический) состав', 'Руководство. Педагогический (научно-педагогический) состав', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 7, '07', 'Материально-техническое обеспечение и оснащённость образовательного процесса', 'Материально-техническое обеспечение и оснащённость образовательного процесса', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 8, '08', 'Стипендии и иные виды материальной поддержки', 'Стипендии и иные виды материальной поддержки', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 9, '09', 'Платные образовательные услуги', 'Платные образовательные услуги', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 10, '10', 'Финансово-хозяйственная деятельность', 'Финансово-хозяйственная деятельность', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 9, 11, '11', 'Вакантные места для приёма (перевода)', 'Вакантные места для приёма (перевода)', 2, 1);

-- 2.5
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 10, 1, '01', 'Официальный сайт организации', 'Официальный сайт организации', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 10, 2, '02', 'Электронная информационно-образовательная среда', 'Электронная информационно-образовательная среда', 2, 1);

-- 2.6
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 1, '01', 'Численность обучающихся - всего (сумма строк 08 - 11)', 'Численность обучающихся - всего (сумма строк 08 - 11)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 2, '02', 'из неё: обучающиеся с применением электронного обучения', 'из неё: обучающиеся с применением электронного обучения', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 3, '03', 'из них: исключительно с применением электронного обучения', 'из них: исключительно с применением электронного обучения', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 4, '04', 'обучающиеся с применением дистанционных образовательных технологий', 'обучающиеся с применением дистанционных образовательных технологий', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 5, '05', 'из них: исключительно с применением дистанционных образовательных технологий', 'из них: исключительно с применением дистанционных образовательных технологий', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 6, '06', 'обучающиеся по программам в сетевой форме', 'обучающиеся по программам в сетевой форме', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 7, '07', 'обучающиеся с зачётом онлайн-курсов других организаций', 'обучающиеся с зачётом онлайн-курсов других организаций', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 8, '08', 'По уровням образования: среднее профессиональное образование', 'По уровням образования: среднее профессиональное образование', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 9, '09', 'бакалавриат', 'бакалавриат', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 10, '10', 'специалитет', 'специалитет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 11, 11, '11', 'магистратура и подготовка кадров высшей квалификации', 'магистратура и подготовка кадров высшей квалификации', 2, 1);

-- 2.7
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 1, '01', 'Число электронных сервисов для обучающихся и работников - всего', 'Число электронных сервисов для обучающихся и работников - всего', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 2, '02', 'из них: доступные через сеть Интернет', 'из них: доступные через сеть Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 3, '03', 'из них: доступные с мобильных устройств', 'из них: доступные с мобильных устройств', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 4, '04', 'Число заявлений и обращений, поданных в электронной форме', 'Число заявлений и обращений, поданных в электронной форме', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 5, '05', 'из них: поступающими при приёме на обучение', 'из них: поступающими при приёме на обучение', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 6, '06', 'Число вебинаров и видеоконференций, проведённых в отчётном году', 'Число вебинаров и видеоконференций, проведённых в отчётном году', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 7, '07', 'Число онлайн-курсов, разработанных организацией', 'Число онлайн-курсов, разработанных организацией', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 8, '08', 'Число зарегистрированных пользователей электронной информационно-образовательной среды', 'Число зарегистрированных пользователей электронной информационно-образовательной среды', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 9, '09', 'Наличие электронного личного кабинета поступающего (да - 1, нет - 2)', 'Наличие электронного личного кабинета поступающего (да - 1, нет - 2)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 10, '10', 'Наличие электронного личного кабинета обучающегося (да - 1, нет - 2)', 'Наличие электронного личного кабинета обучающегося (да - 1, нет - 2)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 12, 11, '11', 'Наличие электронного портфолио обучающегося (да - 1, нет - 2)', 'Наличие электронного портфолио обучающегося (да - 1, нет - 2)', 2, 1);

-- 3.1
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 1, '01', 'Затраты - всего (сумма строк 02, 06 - 09)', 'Затраты - всего (сумма строк 02, 06 - 09)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 2, '02', 'в том числе за счёт: бюджетных средств (сумма строк 03 - 05)', 'в том числе за счёт: бюджетных средств (сумма строк 03 - 05)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 3, '03', 'из них: федерального бюджета', 'из них: федерального бюджета', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 4, '04', 'бюджета субъекта Российской Федерации', 'бюджета субъекта Российской Федерации', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 5, '05', 'местного бюджета', 'местного бюджета', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 6, '06', 'средств от приносящей доход деятельности', 'средств от приносящей доход деятельности', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 7, '07', 'средств организаций (по договорам)', 'средств организаций (по договорам)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 8, '08', 'средств населения', 'средств населения', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 9, '09', 'прочих источников (гранты, пожертвования)', 'прочих источников (гранты, пожертвования)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 10, '10', 'Затраты на приобретение отечественного программного обеспечения', 'Затраты на приобретение отечественного программного обеспечения', 2, 2);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 11, '11', 'Затраты на обеспечение информационной безопасности', 'Затраты на обеспечение информационной безопасности', 2, 2);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 13, 12, '12', 'Из строки 02 графы 3: затраты в рамках государственных программ', 'Из строки 02 графы 3: затраты в рамках государственных программ', 2, 2);

-- 3.2
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 1, '01', 'Численность работников - всего (сумма строк 02, 06, 13, 14)', 'Численность работников - всего (сумма строк 02, 06, 13, 14)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 2, '02', 'в том числе: руководящие работники (сумма строк 03 - 05)', 'в том числе: руководящие работники (сумма строк 03 - 05)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 3, '03', 'ректор, проректоры, руководители филиалов', 'ректор, проректоры, руководители филиалов', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 4, '04', 'руководители структурных подразделений', 'руководители структурных подразделений', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 5, '05', 'заместители руководителей структурных подразделений', 'заместители руководителей структурных подразделений', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 6, '06', 'профессорско-преподавательский состав (сумма строк 07 - 12)', 'профессорско-преподавательский состав (сумма строк 07 - 12)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 7, '07', 'деканы факультетов', 'деканы факультетов', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 8, '08', 'заведующие кафедрами', 'заведующие кафедрами', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 9, '09', 'профессора', 'профессора', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 10, '10', 'доценты', 'доценты', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 11, '11', 'старшие преподаватели', 'старшие преподаватели', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 12, '12', 'преподаватели, ассистенты', 'преподаватели, ассистенты', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 13, '13', 'научные работники', 'научные работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 14, '14', 'прочий персонал', 'прочий персонал', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 15, '15', 'Из строки 01: работники, обеспечивающие функционирование ИКТ - всего (сумма строк 16 - 19)', 'Из строки 01: работники, обеспечивающие функционирование ИКТ - всего (сумма строк 16 - 19)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 16, '16', 'в том числе: руководители и специалисты по информационным системам', 'в том числе: руководители и специалисты по информационным системам', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 17, '17', 'системные администраторы', 'системные администраторы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 18, '18', 'программисты и разработчики', 'программисты и разработчики', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 19, '19', 'специалисты по защите информации', 'специалисты по защите информации', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 20, '20', 'Наличие подразделения, обеспечивающего функционирование ИКТ (да - 1, нет - 2)', 'Наличие подразделения, обеспечивающего функционирование ИКТ (да - 1, нет - 2)', 2, 2);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 14, 21, '21', 'Численность работников, прошедших обучение в области ИКТ в отчётном году', 'Численность работников, прошедших обучение в области ИКТ в отчётном году', 2, 2);

-- 3.3
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 1, '01', 'Средства и услуги ИКТ - всего (сумма строк 02 - 10, 13, 16)', 'Средства и услуги ИКТ - всего (сумма строк 02 - 10, 13, 16)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 2, '02', 'персональные компьютеры', 'персональные компьютеры', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 3, '03', 'серверное оборудование', 'серверное оборудование', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 4, '04', 'ноутбуки и планшетные компьютеры', 'ноутбуки и планшетные компьютеры', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 5, '05', 'периферийное оборудование (принтеры, сканеры, многофункциональные устройства)', 'периферийное оборудование (принтеры, сканеры, многофункциональные устройства)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 6, '06', 'мультимедийное оборудование (проекторы, интерактивные доски)', 'мультимедийное оборудование (проекторы, интерактивные доски)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 7, '07', 'сетевое и телекоммуникационное оборудование', 'сетевое и телекоммуникационное оборудование', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 8, '08', 'средства защиты информации', 'средства защиты информации', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 9, '09', 'оборудование для лиц с ограниченными возможностями здоровья', 'оборудование для лиц с ограниченными возможностями здоровья', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 10, '10', 'программное обеспечение', 'программное обеспечение', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 11, '11', 'из него: операционные системы', 'из него: операционные системы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 12, '12', 'офисное программное обеспечение', 'офисное программное обеспечение', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 13, '13', 'базы данных и электронные ресурсы', 'базы данных и электронные ресурсы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 14, '14', 'из них: электронные библиотечные системы', 'из них: электронные библиотечные системы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 15, '15', 'научные базы данных (реферативные, наукометрические)', 'научные базы данных (реферативные, наукометрические)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 16, '16', 'услуги в области ИКТ', 'услуги в области ИКТ', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 17, '17', 'из них: услуги связи и доступа к сети Интернет', 'из них: услуги связи и доступа к сети Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 18, '18', 'услуги по технической поддержке и сопровождению', 'услуги по технической поддержке и сопровождению', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 15, 19, '19', 'Из строки 03: системы хранения данных', 'Из строки 03: системы хранения данных', 2, 1);

-- 3.4.1
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 1, '01', 'Всего работников', 'Всего работников', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 2, '02', 'руководящие работники', 'руководящие работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 3, '03', 'из них: ответственные за цифровую трансформацию', 'из них: ответственные за цифровую трансформацию', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 4, '04', 'профессорско-преподавательский состав', 'профессорско-преподавательский состав', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 5, '05', 'специалисты в области ИКТ (системные администраторы, программисты)', 'специалисты в области ИКТ (системные администраторы, программисты)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 6, '06', 'научные работники', 'научные работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 7, '07', 'учебно-вспомогательный персонал', 'учебно-вспомогательный персонал', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 8, '08', 'административно-хозяйственный персонал', 'административно-хозяйственный персонал', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 9, '09', 'библиотечные работники', 'библиотечные работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 10, '10', 'прочие работники', 'прочие работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 11, '11', 'педагогические работники, реализующие программы среднего профессионального образования', 'педагогические работники, реализующие программы среднего профессионального образования', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 16, 12, '12', 'Из строки 01: работники в возрасте до 35 лет', 'Из строки 01: работники в возрасте до 35 лет', 2, 1);

-- 3.4.2
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 1, '01', 'Всего работников', 'Всего работников', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 2, '02', 'руководящие работники', 'руководящие работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 3, '03', 'из них: ответственные за цифровую трансформацию', 'из них: ответственные за цифровую трансформацию', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 4, '04', 'профессорско-преподавательский состав', 'профессорско-преподавательский состав', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 5, '05', 'специалисты в области ИКТ (системные администраторы, программисты)', 'специалисты в области ИКТ (системные администраторы, программисты)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 6, '06', 'научные работники', 'научные работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 7, '07', 'учебно-вспомогательный персонал', 'учебно-вспомогательный персонал', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 8, '08', 'административно-хозяйственный персонал', 'административно-хозяйственный персонал', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 9, '09', 'библиотечные работники', 'библиотечные работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 10, '10', 'прочие работники', 'прочие работники', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 11, '11', 'педагогические работники, реализующие программы среднего профессионального образования', 'педагогические работники, реализующие программы среднего профессионального образования', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 17, 12, '12', 'Из строки 01: работники в возрасте до 35 лет', 'Из строки 01: работники в возрасте до 35 лет', 2, 1);

-- 3.5
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 1, '01', 'Программное обеспечение и базы данных - всего (сумма строк 02 - 04)', 'Программное обеспечение и базы данных - всего (сумма строк 02 - 04)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 2, '02', 'в том числе: операционные системы', 'в том числе: операционные системы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 3, '03', 'прикладное программное обеспечение', 'прикладное программное обеспечение', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 4, '04', 'базы данных и электронные ресурсы', 'базы данных и электронные ресурсы', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 5, '05', 'Вычислительная и периферийная техника - всего (сумма строк 06, 07)', 'Вычислительная и периферийная техника - всего (сумма строк 06, 07)', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 6, '06', 'в том числе: персональные компьютеры', 'в том числе: персональные компьютеры', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 7, '07', 'периферийное и мультимедийное оборудование', 'периферийное и мультимедийное оборудование', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 8, '08', 'Средства и услуги связи', 'Средства и услуги связи', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 9, '09', 'Услуги доступа к сети Интернет', 'Услуги доступа к сети Интернет', 2, 1);
INSERT INTO T_FORM_ROW (ID_FORM, ID_SECTION, ID_ROW_NUM, ID_ROW_NUM_Display, NAME_ROW, NAME_TAB_ROW, ID_TYPE_ROW, SECTION_TYPE) VALUES (227, 18, 10, '10', 'Обучение работников в области ИКТ', 'Обучение работников в области ИКТ', 2, 1);

-- Columns: 1 and 2 are the row name and number, then one column per value field.
-- 1.1
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 1, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 1, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 1, 3, 2, 'Площадь, тыс. кв. м|всего|3', 100, 'GR3', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 1, 4, 2, 'Площадь, тыс. кв. м|из неё охваченная локальной вычислительной сетью|4', 120, 'GR4', '3', '0.0', '0.0');

-- 1.2
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 1, 1, 'Наименование показателей|1', 132, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 2, 1, '№  строки|2', 47, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 3, 2, 'Здание:|оборудовано системой видеонаблюдения|3', 100, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 4, 2, 'Здание:|имеет охрану|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 5, 2, 'Здание:|доступно для маломобильных групп населения|5', 100, 'GR5', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 6, 2, 'Год первоначального ввода в эксплуатацию|6', 100, 'GR6', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 7, 2, 'Год последнего капитального ремонта (Если в здании не проводился капитальный ремонт, то указывается знак «0»)|7', 150, 'GR7', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 2, 8, 2, 'Наличие доступа к Wi-Fi|8', 150, 'GR8', '1', '0', '0');

-- 1.3: column 3 keeps two decimals for the money rows 13 to 15; the counts above them take whole numbers
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 3, 2, 'Персональные компьютеры|всего|3', 90, 'GR3', '3', '0.##', '0.##');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 4, 2, 'Персональные компьютеры|из них|подключённые к локальной вычислительной сети|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 5, 2, 'Персональные компьютеры|из них|имеющие доступ к сети Интернет|5', 100, 'GR5', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 6, 2, 'Персональные компьютеры|из них|доступные обучающимся в свободное от занятий время|6', 100, 'GR6', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 7, 2, 'Персональные компьютеры|из них|портативные (ноутбуки, планшеты)|7', 100, 'GR7', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 8, 2, 'Персональные компьютеры|из них|с отечественным программным обеспечением|8', 100, 'GR8', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 9, 2, 'Персональные компьютеры|по срокам эксплуатации|до 3 лет|9', 80, 'GR9', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 10, 2, 'Персональные компьютеры|по срокам эксплуатации|от 3 до 5 лет|10', 80, 'GR10', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 11, 2, 'Персональные компьютеры|по срокам эксплуатации|от 5 до 7 лет|11', 80, 'GR11', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 12, 2, 'Персональные компьютеры|по срокам эксплуатации|свыше 7 лет|12', 80, 'GR12', '3', '0', '0');

-- 1.4
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 3, 2, 'Введено в эксплуатацию, единиц|программные продукты (лицензии)|3', 100, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 4, 2, 'Введено в эксплуатацию, единиц|средства связи (абонентские устройства)|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 5, 2, 'Введено в эксплуатацию, единиц|персональные компьютеры|5', 100, 'GR5', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 6, 2, 'Введено в эксплуатацию, единиц|периферийное оборудование|6', 100, 'GR6', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 7, 2, 'Введено в эксплуатацию, единиц|серверы|7', 100, 'GR7', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 4, 8, 2, 'Введено в эксплуатацию, единиц|сетевое оборудование|8', 100, 'GR8', '3', '0', '0');

-- 1.5
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 5, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 5, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 5, 3, 2, 'Всего|3', 100, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 5, 4, 2, 'из них используемые с применением дистанционных образовательных технологий|4', 120, 'GR4', '3', '0', '0');

-- 2.1
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 6, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 6, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 6, 3, 2, 'Количество|всего|3', 100, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 6, 4, 2, 'Количество|из них|в составе локальной вычислительной сети|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 6, 5, 2, 'Количество|из них|из гр. 4 - с широкополосным доступом к сети Интернет|5', 120, 'GR5', '3', '0', '0');

-- 2.2
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 7, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 7, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 7, 3, 2, 'Наличие (да - 1, нет - 2)|3', 100, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 7, 4, 2, 'Интеграция с государственными информационными системами (да - 1, нет - 2)|4', 120, 'GR4', '3', '0', '0');

-- 2.3: the speed code column is wide enough for the texts of its code list
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 8, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 8, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 8, 3, 2, 'Код скорости доступа|3', 300, 'GR3', '3', '0', '0');

-- 2.4
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 9, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 9, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 9, 3, 2, 'Наличие на официальном сайте (да - 1, нет - 2)|3', 120, 'GR3', '3', '0', '0');

-- 2.5
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 10, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 10, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 10, 3, 2, 'Наличие (да - 1, нет - 2)|версии для слабовидящих|3', 100, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 10, 4, 2, 'Наличие (да - 1, нет - 2)|мобильной версии|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 10, 5, 2, 'Наличие (да - 1, нет - 2)|версии на иностранном языке|5', 100, 'GR5', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 10, 6, 2, 'Наличие (да - 1, нет - 2)|защищённого соединения (HTTPS)|6', 100, 'GR6', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 10, 7, 2, 'Наличие (да - 1, нет - 2)|размещения на территории Российской Федерации|7', 120, 'GR7', '3', '0', '0');

-- 2.6
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 11, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 11, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 11, 3, 2, 'Численность обучающихся|всего|3', 100, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 11, 4, 2, 'Численность обучающихся|из них|по очной форме обучения|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 11, 5, 2, 'Численность обучающихся|из них|инвалиды и лица с ограниченными возможностями здоровья|5', 120, 'GR5', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 11, 6, 2, 'Численность обучающихся|имеющие учётную запись в электронной информационно-образовательной среде|всего|6', 100, 'GR6', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 11, 7, 2, 'Численность обучающихся|имеющие учётную запись в электронной информационно-образовательной среде|из них активные в отчётном году|7', 120, 'GR7', '3', '0', '0');

-- 2.7
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 12, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 12, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 12, 3, 2, 'Значение показателя|3', 120, 'GR3', '3', '0', '0');

-- 3.1
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 3, 2, 'Затраты на ИКТ|всего|3', 100, 'GR3', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 4, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|всего|4', 100, 'GR4', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 5, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|из них|вычислительной техники|5', 100, 'GR5', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 6, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|из них|периферийного и мультимедийного оборудования|6', 100, 'GR6', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 7, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|из них|программного обеспечения|7', 100, 'GR7', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 8, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|из них|баз данных и электронных ресурсов|8', 100, 'GR8', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 9, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|из них|услуг связи|9', 100, 'GR9', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 10, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|из них|услуг доступа к сети Интернет|10', 100, 'GR10', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 11, 2, 'Затраты на ИКТ|в том числе|на приобретение средств ИКТ и оплату услуг|из них|обучения работников в области ИКТ|11', 100, 'GR11', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 12, 2, 'Затраты на ИКТ|в том числе|на оплату труда работников, обеспечивающих функционирование ИКТ|12', 110, 'GR12', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 13, 2, 'Затраты на ИКТ|в том числе|прочие затраты|13', 100, 'GR13', '3', '0.0', '0.0');

-- 3.2
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 3, 2, 'Численность работников|всего|3', 100, 'GR3', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 4, 2, 'Численность работников|из них использующие персональные компьютеры|4', 110, 'GR4', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 5, 2, 'Численность работников|из них (из гр. 4) использующие сеть Интернет|5', 110, 'GR5', '3', '0.0', '0.0');

-- 3.3
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 3, 2, 'Количество, единиц|приобретено|3', 90, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 4, 2, 'Количество, единиц|получено в пользование (аренда, лицензии)|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 5, 2, 'Стоимость приобретённого|всего|5', 100, 'GR5', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 6, 2, 'Стоимость приобретённого|из неё отечественного производства|6', 100, 'GR6', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 7, 2, 'Стоимость пользования (аренды, лицензий)|7', 100, 'GR7', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 8, 2, 'Из гр. 5 по источникам финансирования|бюджетные средства|8', 90, 'GR8', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 9, 2, 'Из гр. 5 по источникам финансирования|средства от приносящей доход деятельности|9', 100, 'GR9', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 10, 2, 'Из гр. 5 по источникам финансирования|прочие источники|10', 90, 'GR10', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 11, 2, 'Из гр. 7 по источникам финансирования|бюджетные средства|11', 90, 'GR11', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 12, 2, 'Из гр. 7 по источникам финансирования|средства от приносящей доход деятельности|12', 100, 'GR12', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 15, 13, 2, 'Из гр. 7 по источникам финансирования|прочие источники|13', 90, 'GR13', '3', '0.0', '0.0');

-- 3.4.1
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 3, 2, 'Объём обучения, человеко-часов|всего|3', 90, 'GR3', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 4, 2, 'Объём обучения, человеко-часов|из них с применением дистанционных образовательных технологий|4', 110, 'GR4', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 5, 2, 'в том числе по программам|повышения квалификации до 36 часов|всего|5', 90, 'GR5', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 6, 2, 'в том числе по программам|повышения квалификации до 36 часов|из них дистанционно|6', 90, 'GR6', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 7, 2, 'в том числе по программам|повышения квалификации от 36 до 72 часов|всего|7', 90, 'GR7', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 8, 2, 'в том числе по программам|повышения квалификации от 36 до 72 часов|из них дистанционно|8', 90, 'GR8', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 9, 2, 'в том числе по программам|повышения квалификации свыше 72 часов|всего|9', 90, 'GR9', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 10, 2, 'в том числе по программам|повышения квалификации свыше 72 часов|из них дистанционно|10', 90, 'GR10', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 11, 2, 'в том числе по программам|профессиональной переподготовки|всего|11', 90, 'GR11', '3', '0.0', '0.0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 16, 12, 2, 'в том числе по программам|профессиональной переподготовки|из них дистанционно|12', 90, 'GR12', '3', '0.0', '0.0');

-- 3.4.2
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 3, 2, 'Численность обученных, человек|всего|3', 90, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 4, 2, 'Численность обученных, человек|из них с применением дистанционных образовательных технологий|4', 110, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 5, 2, 'в том числе по программам|повышения квалификации до 36 часов|всего|5', 90, 'GR5', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 6, 2, 'в том числе по программам|повышения квалификации до 36 часов|из них дистанционно|6', 90, 'GR6', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 7, 2, 'в том числе по программам|повышения квалификации от 36 до 72 часов|всего|7', 90, 'GR7', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 8, 2, 'в том числе по программам|повышения квалификации от 36 до 72 часов|из них дистанционно|8', 90, 'GR8', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 9, 2, 'в том числе по программам|повышения квалификации свыше 72 часов|всего|9', 90, 'GR9', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 10, 2, 'в том числе по программам|повышения квалификации свыше 72 часов|из них дистанционно|10', 90, 'GR10', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 11, 2, 'в том числе по программам|профессиональной переподготовки|всего|11', 90, 'GR11', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 17, 12, 2, 'в том числе по программам|профессиональной переподготовки|из них дистанционно|12', 90, 'GR12', '3', '0', '0');

-- 3.5
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 18, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 18, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 18, 3, 2, 'Количество, единиц|всего|3', 90, 'GR3', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 18, 4, 2, 'Количество, единиц|из них отечественного производства|4', 100, 'GR4', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 18, 5, 2, 'Количество, единиц|из них за счёт бюджетных средств|5', 100, 'GR5', '3', '0', '0');
INSERT INTO T_FORM_COL (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 18, 6, 2, 'Стоимость, тыс. руб.|6', 100, 'GR6', '3', '0.0', '0.0');

-- Appendix grids hold GR3 to GR12 at most.
-- 1.3
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 3, 3, 2, 'Значение показателя|3', 120, 'GR3', '3', '0', '0');

-- 3.1
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 13, 3, 2, 'Затраты, тыс. руб.|3', 120, 'GR3', '3', '0.0', '0.0');

-- 3.2
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 1, 1, 'Наименование показателей|1', 300, 'ID_ROW_NAME', '1', NULL, NULL);
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 2, 1, '№ строки|2', 56, 'ID_ROW', '2', NULL, NULL);
INSERT INTO T_FORM_COL_Appendix (ID_FORM, ID_SECTION, ID_COLUMN_NUM, ID_Type_Col, NAME, Width, Field, Alignment, FieldDisplayFormat, FieldEditFormat) VALUES (227, 14, 3, 2, 'Значение показателя|3', 120, 'GR3', '3', '0', '0');

-- 2: crossed out (not asked by the form), 1: locked.
-- 1.3 rows 13 to 15 are amounts asked only in total, 2.2 row 09 has no integration
-- column, 2.1 rows 11 and 12 keep the broadband column locked.
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 4, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 5, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 6, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 7, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 8, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 9, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 10, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 11, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 13, 12, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 4, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 5, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 6, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 7, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 8, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 9, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 10, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 11, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 14, 12, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 4, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 5, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 6, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 7, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 8, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 9, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 10, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 11, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 3, 15, 12, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 7, 9, 4, 2);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 6, 11, 5, 1);
INSERT INTO T_Cell_ReadOnly (ID_Form, ID_Section, ID_Row, ID_Col, ID_TYPE_CELL) VALUES (227, 6, 12, 5, 1);
