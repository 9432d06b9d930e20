CREATE TABLE t (Id INTEGER, Name VARCHAR(10), Qty INTEGER, Notes MEMO, PRIMARY KEY (Id))
CREATE INDEX ByQty ON t (Qty, Name)
INSERT INTO t VALUES (3, 'slate', 10, 'third')
INSERT INTO t VALUES (1, 'Tile', 30, NULL)
INSERT INTO t VALUES (2, 'grout', NULL, 'second')
INSERT INTO t VALUES (4, 'slate', 10, NULL)

-- Without ORDER BY the rows come in the order of the primary key.
select * from t
# Id | Name | Qty | Notes
> 1 | Tile | 30 | NULL
> 2 | grout | NULL | second
> 3 | slate | 10 | third
> 4 | slate | 10 | NULL
= 4

-- Result names.
SELECT Id, t.Id, Qty + 1, Qty * 2, Name AS "Full Name", Name x, RecordID FROM t WHERE Id = 1
# Id | Id_1 | Expression | Expression_1 | Full Name | x | RecordID_1
> 1 | 1 | 31 | 60 | Tile | Tile | 2
SELECT RecordID, Id FROM t WHERE Id = 1
@ live
> 2 | 1
SELECT Id AS abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij, Id AS abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij FROM t WHERE Id = 1
# abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij | cdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij_1
> 1 | 1
(SELECT q.*, Id + 1 FROM t q WHERE q.Id = 3)
> 3 | slate | 10 | third | 4

-- Ordering: NULL first, by name, alias or number, with and without case.
SELECT Id, Qty FROM t ORDER BY Qty, 1 DESC
> 2 | NULL
> 4 | 10
> 3 | 10
> 1 | 30
SELECT Name n FROM t WHERE Id < 4 ORDER BY n
> Tile
> grout
> slate
SELECT Name FROM t WHERE Id < 4 ORDER BY Name DESCENDING NOCASE
> Tile
> slate
> grout
SELECT Id AS Qty, Qty AS Id FROM t WHERE t.Id <> 2 ORDER BY t.Id DESC
> 4 | 10
> 3 | 10
> 1 | 30

-- Names alike in their first eight bytes, and names that are equal, which keep the order they came in.
CREATE TABLE s (Id INTEGER, Name VARCHAR(12), PRIMARY KEY (Id))
INSERT INTO s VALUES (1, 'abcdefghz')
INSERT INTO s VALUES (2, 'abcdefgha')
INSERT INTO s VALUES (3, 'abcdefgh')
INSERT INTO s VALUES (4, 'abcdefghb')
INSERT INTO s VALUES (5, 'abcdefgha')
INSERT INTO s VALUES (6, 'abc')
SELECT Id, Name FROM s ORDER BY Name
> 6 | abc
> 3 | abcdefgh
> 2 | abcdefgha
> 5 | abcdefgha
> 4 | abcdefghb
> 1 | abcdefghz
SELECT Name, Id FROM s ORDER BY Name DESC, Id DESC
> abcdefghz | 1
> abcdefghb | 4
> abcdefgha | 5
> abcdefgha | 2
> abcdefgh | 3
> abc | 6

-- TOP, through an index and through a sort.
SELECT Id FROM t TOP 0
= 0
SELECT Qty, Name FROM t ORDER BY Qty TOP 2
> NULL | grout
> 10 | slate
SELECT Id, Notes FROM t ORDER BY Id DESC TOP 2
> 4 | NULL
> 3 | third
SELECT DISTINCT Name, Qty FROM t ORDER BY Name DESC TOP 2
> slate | 10
> grout | NULL

-- Conditions. NULL equals NULL, and logic has two values.
SELECT Id FROM t WHERE Qty = NULL
> 2
SELECT Id FROM t WHERE NOT (Qty > 10) AND Name LIKE '%t'
> 2
SELECT Id FROM t WHERE 10.5 > Qty AND Qty > 9.5
> 3
> 4
SELECT Id FROM t WHERE 1 = 2
= 0
SELECT Id FROM t WHERE 1 = 1 AND Notes = 'third'
> 3
SELECT Id FROM t WHERE Name = 'sl*'
= 0
SELECT Id FROM t WHERE CASE WHEN Qty = 30 THEN TRUE ELSE FALSE END
> 1

-- Sub-selects.
SELECT Id FROM t WHERE Id * 10 IN (SELECT Qty FROM t)
> 1
> 3
SELECT Id FROM t WHERE Qty NOT IN (SELECT Qty FROM t WHERE Id IN (SELECT MAX(Id) FROM t) OR Id = 2)
> 1
SELECT Id FROM t WHERE Id IN (SELECT Qty / 20 FROM t) OR Id IN (SELECT Id FROM t ORDER BY Id DESC TOP 1)
> 4

-- A sub-select is ordered by its column, which decides what TOP keeps.
SELECT Id FROM t WHERE Name IN (SELECT Name FROM t WHERE Id > 1 TOP 1)
> 2

-- Which results are live.
SELECT Name, Qty * 2 FROM t WHERE Qty > 10
@ live
> Tile | 60
SELECT Id, Qty FROM t WHERE Id = 1 ORDER BY Qty
@ live
> 1 | 30
SELECT Id, Qty FROM t WHERE Id = 1 ORDER BY Qty DESC
@ canned
> 1 | 30
SELECT Id FROM t WHERE Id = 1 TOP 1
@ canned
> 1

-- INTO replaces its target, but not one that it reads.
SELECT Id, Notes INTO Kept FROM t WHERE Id > 2
= 2
SELECT Notes INTO Kept FROM t WHERE Id = 3
= 1
SELECT Notes INTO Kept FROM Kept
! 11013
SELECT * FROM Kept
> third
SELECT Id INTO "Memory\Kept" FROM t WHERE Id = 1
= 1
SELECT Kept.Id FROM Memory\Kept
> 1
DROP TABLE Memory\Kept

-- A locale decides which texts are equal and how they sort.
CREATE TABLE Words (w VARCHAR(5) LOCALE CODE 1033)
INSERT INTO Words SELECT Name FROM t
INSERT INTO Words VALUES ('sl' + #228 + 'te')
SELECT w, COUNT(*) FROM Words GROUP BY w
> grout | 1
> slate | 3
> Tile | 1
