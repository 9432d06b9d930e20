CREATE TABLE a (Id INTEGER, Name VARCHAR(5), PRIMARY KEY (Id))
CREATE TABLE b (Id INTEGER, AId INTEGER, CId FLOAT, PRIMARY KEY (Id))
CREATE TABLE c (Id INTEGER, Name VARCHAR(9), PRIMARY KEY (Id))
INSERT INTO a VALUES (1, 'one')
INSERT INTO a VALUES (2, 'two')
INSERT INTO a VALUES (3, 'three')
INSERT INTO b VALUES (10, 1, 7)
INSERT INTO b VALUES (11, 1, 7.5)
INSERT INTO b VALUES (12, 2, 8)
INSERT INTO b VALUES (13, 9, 8)
INSERT INTO c VALUES (7, 'seven')
INSERT INTO c VALUES (6, 'two')

SELECT * FROM a, c WHERE a.Name = c.Name
# Id | Name | Id_1 | Name_1
> 2 | two | 6 | two
SELECT a.Id, b.Id, c.Id FROM ((a INNER JOIN b ON b.AId = a.Id) JOIN c ON c.Id = b.CId)
> 1 | 10 | 7
SELECT a.Id, b.Id FROM a, b WHERE a.Id = b.AId AND b.Id > 10 ORDER BY 2 NOJOINOPTIMIZE JOINOPTIMIZECOSTS NOWHEREJOINS
> 1 | 11
> 2 | 12
SELECT a.Id, c.Id FROM a, c WHERE a.Id + c.Id = 10 OR a.Name = c.Name ORDER BY 1
> 2 | 6
> 3 | 7

-- Three tables that are all tied to each other.
SELECT x.Id FROM a x, a y, a z WHERE x.Id = z.Id AND y.Id = z.Id AND x.Name = y.Name AND z.Id > 2
> 3

-- A condition in ON decides what matches; one in WHERE decides what is kept.
SELECT a.Id, b.Id FROM a LEFT OUTER JOIN b ON b.AId = a.Id AND b.Id <> 10 AND a.Id < 2 ORDER BY 1, 2
> 1 | 11
> 2 | NULL
> 3 | NULL
SELECT a.Id FROM a LEFT JOIN b ON b.AId = a.Id WHERE b.Id IS NULL
> 3
SELECT a.Id, b.Id, c.Name FROM a LEFT JOIN b ON b.AId = a.Id LEFT JOIN c ON c.Id = b.CId ORDER BY 1, 2
> 1 | 10 | seven
> 1 | 11 | NULL
> 2 | 12 | NULL
> 3 | NULL | NULL
-- A join from the target of an outer join is part of that outer join: a without a b that has a c still comes out.
SELECT a.Id, c.Name FROM a LEFT JOIN b ON b.AId = a.Id JOIN c ON c.Id = b.CId ORDER BY 1
> 1 | seven
> 2 | NULL
> 3 | NULL
SELECT a.Id, b.Id FROM a RIGHT JOIN b ON b.AId = a.Id WHERE b.Id > 11
> 2 | 12
> NULL | 13
SELECT a.Id, b.Id, c.Id FROM a JOIN b ON b.AId = a.Id RIGHT OUTER JOIN c ON c.Id = b.CId
> NULL | NULL | 6
> 1 | 10 | 7

-- Ordered by the key of the first table, which then drives: matches that are missing, repeated or outer, and
-- conditions on either side, in either direction.
SELECT b.Id, b.AId, a.Name FROM b JOIN a ON a.Id = b.AId ORDER BY 1
> 10 | 1 | one
> 11 | 1 | one
> 12 | 2 | two
SELECT b.Id, a.Name FROM b JOIN a ON a.Id = b.AId WHERE a.Name <> 'one' OR b.Id > 10 ORDER BY 1 DESC
> 12 | two
> 11 | one
SELECT b.Id, c.Name FROM b LEFT JOIN c ON c.Id = b.CId WHERE b.Id <> 12 ORDER BY b.Id
> 10 | seven
> 11 | NULL
> 13 | NULL
SELECT a.Id, b.Id FROM a JOIN b ON b.AId = a.Id WHERE b.CId > 7 ORDER BY 1
> 1 | 11
> 2 | 12
SELECT a.Id, a.Name, b.Id FROM a LEFT JOIN b ON b.AId = a.Id ORDER BY 1
> 1 | one | 10
> 1 | one | 11
> 2 | two | 12
> 3 | three | NULL
SELECT b.Id, a.Name FROM b JOIN a ON a.Id = b.AId ORDER BY 2, 1 DESC
> 11 | one
> 10 | one
> 12 | two

SELECT * FROM a FULL JOIN b ON a.Id = b.AId
! 11949 Invalid expression FULL found  in SELECT SQL statement at line 1, column 17
SELECT * FROM a x FULL OUTER JOIN b ON x.Id = b.AId
! 11949 Invalid expression FULL found
SELECT * FROM a JOIN b ON b.Id = 10
! 11949 JOIN clause expression for table b is invalid
SELECT * FROM a JOIN b ON b.AId = a.Id AND b.CId = c.Id JOIN c ON c.Id = a.Id
! 11949 Table correlation name c in JOIN clause expression is invalid
SELECT * FROM a x, b X
! 11949 Duplicate table or table correlation name X
UPDATE a SET Name = 'x' FROM a RIGHT JOIN b ON b.AId = a.Id
! 11949 a table cannot be the target of a RIGHT OUTER JOIN

-- The columns that show fields come out as their values do, of every type and NULL, from either side of a join;
-- keys of different whole-number types, or a number against a float, match by value; a NULL key matches nothing.
CREATE TABLE p (Id SMALLINT, Code CHAR(4), Label VARCHAR(6), Price DECIMAL(8,2), Weight FLOAT, Made DATE, At TIME,
  Stamp TIMESTAMP, Ok BOOLEAN, Big LARGEINT, PRIMARY KEY (Id))
CREATE TABLE q (Id INTEGER, PId LARGEINT, Qty WORD, Note VARCHAR(8), Share FLOAT, PRIMARY KEY (Id))
INSERT INTO p VALUES (1, 'ab', 'one', 1.25, -0.0, '2024-02-29', '10:30:00', '2024-02-29 10:30:00', TRUE, 5000000000)
INSERT INTO p VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)
INSERT INTO p VALUES (3, 'cd ', 'three ', -2.5, 0.5, '1999-12-31', '23:59:59', '1999-12-31 23:59:59', FALSE, -1)
INSERT INTO q VALUES (10, 1, 4, 'x', 0.25)
INSERT INTO q VALUES (11, 3, 65535, 'yy', NULL)
INSERT INTO q VALUES (12, 1, 0, NULL, -1)
INSERT INTO q VALUES (13, NULL, 1, 'no part', 2)
INSERT INTO q VALUES (14, 9, 2, 'gone', 3)

SELECT q.Id, q.PId, q.Qty, q.Note, q.Share, p.Code, p.Label, p.Price, p.Weight, p.Made, p.At, p.Stamp, p.Ok, p.Big
  FROM q JOIN p ON p.Id = q.PId ORDER BY 1
> 10 | 1 | 4 | x | 0.25 | ab | one | 1.25 | 0 | 2024-02-29 | 10:30:00 AM | 29/02/2024 10:30:00 AM | True | 5000000000
> 11 | 3 | 65535 | yy | NULL | cd  | three | -2.5 | 0.5 | 1999-12-31 | 11:59:59 PM | 31/12/1999 11:59:59 PM | False | -1
> 12 | 1 | 0 | NULL | -1 | ab | one | 1.25 | 0 | 2024-02-29 | 10:30:00 AM | 29/02/2024 10:30:00 AM | True | 5000000000
SELECT p.Id, p.Label, q.Id, q.Note FROM p LEFT JOIN q ON q.PId = p.Id ORDER BY 1
> 1 | one | 10 | x
> 1 | one | 12 | NULL
> 2 | NULL | NULL | NULL
> 3 | three | 11 | yy
SELECT q.Id, p.Code, p.Weight FROM q LEFT JOIN p ON p.Id = q.PId WHERE q.Qty > 0 ORDER BY 1 DESC
> 14 | NULL | NULL
> 13 | NULL | NULL
> 11 | cd  | 0.5
> 10 | ab | 0
SELECT q.Id, p.Label FROM q JOIN p ON p.Id = q.PId WHERE p.Ok = FALSE OR p.Price > 1 ORDER BY q.Id
> 10 | one
> 11 | three
> 12 | one
SELECT q.Id, p.Id FROM q JOIN p ON p.Id = q.Share ORDER BY 1
> 13 | 2
> 14 | 3
SELECT p.Label, q.Note FROM p, q WHERE q.PId = p.Id
> one | x
> one | NULL
> three | yy
SELECT Id, Label, Id * 2, Code, Weight, Stamp FROM p ORDER BY Id DESC
> 3 | three | 6 | cd  | 0.5 | 31/12/1999 11:59:59 PM
> 2 | NULL | 4 | NULL | NULL | NULL
> 1 | one | 2 | ab | 0 | 29/02/2024 10:30:00 AM


-- Keys of one whole-number type on both sides, matched by their bytes: as in any equality, a NULL matches a NULL
-- and nothing else, whether stored or left by an outer join before; a second key, and one that the index does not
-- give, count as well.
CREATE TABLE e (Id INTEGER, Grp SMALLINT, Day DATE, PRIMARY KEY (Id))
CREATE TABLE f (Id INTEGER, EId INTEGER, Grp SMALLINT, Day DATE, PRIMARY KEY (Id))
INSERT INTO e VALUES (1, 1, '2024-01-01')
INSERT INTO e VALUES (2, 1, NULL)
INSERT INTO e VALUES (3, NULL, '2024-01-02')
INSERT INTO e VALUES (-1, 2, '2024-01-01')
INSERT INTO f VALUES (10, 1, 1, '2024-01-01')
INSERT INTO f VALUES (11, 1, 2, NULL)
INSERT INTO f VALUES (12, NULL, 1, '2024-01-01')
INSERT INTO f VALUES (13, 3, NULL, '2024-01-02')
INSERT INTO f VALUES (14, -1, 2, '2024-01-01')
INSERT INTO f VALUES (15, 1, 1, '2024-01-01')
INSERT INTO f VALUES (16, 7, 1, NULL)

SELECT f.Id, e.Id, e.Grp FROM f JOIN e ON e.Id = f.EId ORDER BY 1
> 10 | 1 | 1
> 11 | 1 | 1
> 13 | 3 | NULL
> 14 | -1 | 2
> 15 | 1 | 1
SELECT e.Id, f.Id FROM e LEFT JOIN f ON f.EId = e.Id AND f.Grp = e.Grp ORDER BY 1, 2
> -1 | 14
> 1 | 10
> 1 | 15
> 2 | NULL
> 3 | 13
SELECT f.Id, e.Id FROM f JOIN e ON e.Day = f.Day AND e.Grp = f.Grp ORDER BY 1, 2
> 10 | 1
> 12 | 1
> 13 | 3
> 14 | -1
> 15 | 1
> 16 | 2
SELECT e.Id, f.Id, b.Id FROM e LEFT JOIN f ON f.EId = e.Id AND f.Grp = 2 LEFT JOIN b ON b.Id = f.Id ORDER BY 1
> -1 | 14 | NULL
> 1 | 11 | 11
> 2 | NULL | NULL
> 3 | NULL | NULL

CREATE TABLE h (Id INTEGER, Grp SMALLINT, PRIMARY KEY (Id))
INSERT INTO h SELECT (x.Id + 2) * 1000 + (y.Id + 2) * 100 + f.Id, f.Grp FROM e x, e y, f
INSERT INTO h SELECT Id + 10000, Grp FROM h
INSERT INTO h VALUES (1, 1)
INSERT INTO h VALUES (2, 2)
INSERT INTO h VALUES (3, 1)
INSERT INTO h VALUES (-1, 2)
SELECT e.Id, h.Grp FROM e JOIN h ON h.Id = e.Id AND h.Grp = e.Grp ORDER BY 1
> -1 | 2
> 1 | 1
SELECT COUNT(*) FROM h
> 228

-- A first table of more rows than its reading runs ahead of the look-ups: each row still meets its own matches, a NULL
-- key and a missing one none.
CREATE TABLE k (Id INTEGER, EId INTEGER, PRIMARY KEY (Id))
INSERT INTO k SELECT f.Id * 10 + e.Id + 1, f.EId FROM f, e
SELECT k.Id, e.Id, e.Grp FROM k JOIN e ON e.Id = k.EId ORDER BY 1
> 100 | 1 | 1
> 102 | 1 | 1
> 103 | 1 | 1
> 104 | 1 | 1
> 110 | 1 | 1
> 112 | 1 | 1
> 113 | 1 | 1
> 114 | 1 | 1
> 130 | 3 | NULL
> 132 | 3 | NULL
> 133 | 3 | NULL
> 134 | 3 | NULL
> 140 | -1 | 2
> 142 | -1 | 2
> 143 | -1 | 2
> 144 | -1 | 2
> 150 | 1 | 1
> 152 | 1 | 1
> 153 | 1 | 1
> 154 | 1 | 1
