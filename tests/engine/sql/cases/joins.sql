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
