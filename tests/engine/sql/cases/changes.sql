CREATE TABLE t (Id AUTOINC, Qty INTEGER DEFAULT 5, Due DATE, Notes MEMO, PRIMARY KEY (Id))
INSERT INTO t (Due, Notes) VALUES ('2024-02-29', 'abc')
= 1
INSERT INTO t x (x.Qty) VALUES (1 + 1)
SELECT @@IDENTITY
# Identity
> 2
INSERT INTO t (Qty) VALUES (LASTAUTOINC('t') * 10)
INSERT INTO t (Qty, Notes) SELECT Qty + 1, Notes FROM t WHERE Id = 1
= 1
SELECT * FROM t
> 1 | 5 | 2024-02-29 | abc
> 2 | 2 | NULL | NULL
> 3 | 20 | NULL | NULL
> 4 | 6 | NULL | abc

-- Each row is changed once, even when the key that orders the walk changes.
UPDATE t SET Id = Id + 10
= 4
UPDATE t SET Notes = NULL WHERE Id = 11
UPDATE t SET Notes = Notes + 'd', Qty = Qty * 2 WHERE Notes <> ''
= 1
UPDATE t SET Qty = 0 WHERE CASE Id WHEN 12 THEN TRUE ELSE FALSE END
= 1
SELECT Id, Qty, Notes FROM t
> 11 | 5 | NULL
> 12 | 0 | NULL
> 13 | 20 | NULL
> 14 | 12 | abcd

-- Over a join, a row is updated once for every match, and deleted once.
CREATE TABLE u (Id INTEGER, n INTEGER)
INSERT INTO u (SELECT Id, 1 FROM t WHERE Id < 13)
INSERT INTO u SELECT Id, 100 FROM u WHERE Id = 11 COMMIT FLUSH
UPDATE t SET Qty = Qty + u.n FROM t INNER JOIN u ON u.Id = t.Id
= 3
SELECT Qty FROM t WHERE Id < 13
> 106
> 1
DELETE FROM t, u WHERE t.Id = u.Id
= 2

-- A failure undoes the statement, back to its last interval.
UPDATE t SET Id = 20
! 9729
SELECT Id FROM t
> 13
> 14
INSERT INTO t (Id) SELECT Id FROM u COMMIT INTERVAL 2
! 9729
SELECT Id FROM t WHERE Id < 13
> 11
> 12

START TRANSACTION WITH t, u
START TRANSACTION
! 11950 Transaction already in progress for
DELETE FROM t WHERE Id NOT IN (SELECT Id FROM u) COMMIT INTERVAL 0
= 2
ROLLBACK WORK
COMMIT
! 11950 No transaction in progress for
START TRANSACTION
DELETE FROM t WHERE Id > 11
= 3
COMMIT WORK FLUSH
SELECT Id FROM t
> 11

INSERT INTO t VALUES (1)
! 11949 The number of columns must match match the number of values
INSERT INTO t (Qty) VALUES (Id)
! 11949 but instead found Id
INSERT INTO t (Due) VALUES ('2023-02-29')
! 11949 Expected NULL, Date, Time, or Timestamp expression
INSERT INTO t (RecordID) VALUES (1)
! 11949 Expected column name but instead found RecordID
UPDATE t SET u.n = 1 FROM t, u
! 11949 Only columns from the table being updated can be assigned a value
UPDATE t SET Qty = 1 FROM u
! 11949 Expected UPDATE table name but instead found u
UPDATE t x SET Qty = 1 FROM t y
! 11949 Expected UPDATE table correlation name but instead found y
DELETE FROM t COMMIT
! 11949 Missing INTERVAL and/or FLUSH in DELETE SQL statement
