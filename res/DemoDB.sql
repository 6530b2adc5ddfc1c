-- Example strings of the demo database, which the first start copies into place.
-- Rows: id, pid (parent folder, 0 at the top), pos, type (0 folder, 2 plain text), name, data,
-- int1 (bold), int2, int3, int4, t1, t2.
CREATE TABLE IF NOT EXISTS common (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, type integer, name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, int3 INTEGER, int4 INTEGER, t1 TEXT, t2 TEXT);
CREATE TABLE IF NOT EXISTS dictionary (id INTEGER PRIMARY KEY, pid INTEGER, pos INTEGER, type integer, name TEXT, data TEXT, int1 INTEGER, int2 INTEGER, t1 TEXT, t2 TEXT);

BEGIN TRANSACTION;
INSERT INTO common VALUES(1, 0, 1, 0, 'Getting started', '', 1, 0, 0, 0, '', '');
INSERT INTO common VALUES(2, 1, 1, 2, 'How to paste a string',
  'Press Ctrl+U in any program, pick a string and press Enter:' || char(13,10) ||
  'Verbantine pastes it where the caret is and puts your clipboard back.', 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(3, 1, 2, 2, 'Paste the last string again',
  'Ctrl+O pastes the string you pasted last, without showing the list.', 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(4, 1, 3, 2, 'Edit your strings',
  'Double-click the tray icon to open the configuration window, where you add folders and strings.',
  0, 0, 0, 0, '', '');

INSERT INTO common VALUES(5, 0, 2, 0, 'Letters', '', 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(6, 5, 1, 2, 'Greeting', 'Dear Sir or Madam,' || char(13,10), 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(7, 5, 2, 2, 'Thank you',
  'Thank you for your message. I will answer it as soon as I can.', 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(8, 5, 3, 2, 'Signature',
  'Best regards,' || char(13,10) || '%Dictionary(My name)%' || char(13,10) || '%Dictionary(My e-mail)%',
  0, 0, 0, 0, '', '');

INSERT INTO common VALUES(9, 0, 3, 0, 'Macros', '', 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(10, 9, 1, 2, 'Today''s date', 'Today is %ExTime(#d.#m.#Y)%.', 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(11, 9, 2, 2, 'User name', 'Logged in as %Env(USERNAME)%.', 0, 0, 0, 0, '', '');
INSERT INTO common VALUES(12, 9, 3, 2, 'Clipboard in quotes', '"%ClipAsPlainText(1)%"', 0, 0, 0, 0, '', '');

INSERT INTO dictionary VALUES(1, 0, 1, 2, 'My name', 'Jane Example', 0, 0, '', '');
INSERT INTO dictionary VALUES(2, 0, 2, 2, 'My e-mail', 'jane@example.com', 0, 0, '', '');
COMMIT;
