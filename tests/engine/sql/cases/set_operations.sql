CREATE TABLE l (n INTEGER, s VARCHAR(2), m MEMO)
CREATE TABLE r (n FLOAT, s VARCHAR(9), m MEMO)
INSERT INTO l VALUES (1, 'a', 'left')
INSERT INTO l VALUES (1, 'a', NULL)
INSERT INTO l VALUES (1, 'a', NULL)
INSERT INTO l VALUES (NULL, 'b', NULL)
INSERT INTO r VALUES (1, 'a', NULL)
INSERT INTO r VALUES (1, 'a', NULL)
INSERT INTO r VALUES (2.5, 'long text', 'right')

-- A column is wide enough for every member.
SELECT n, s FROM l UNION SELECT n, s FROM r ORDER BY 1 DESC
> 2.5 | long text
> 1 | a
> NULL | b
SELECT n FROM l INTERSECT SELECT n FROM r
> 1
SELECT n FROM l INTERSECT ALL SELECT n FROM r
> 1
> 1
SELECT n FROM l EXCEPT SELECT n FROM r
> NULL
SELECT n FROM l EXCEPT ALL SELECT n FROM r
> 1
> NULL
SELECT m FROM l WHERE m <> '' UNION ALL SELECT m FROM r WHERE n > 1
> left
> right

-- A chain is worked from left to right, and TOP cuts what is left.
SELECT s FROM l UNION SELECT s FROM r INTERSECT SELECT s FROM r UNION ALL SELECT s FROM l ORDER BY s TOP 5
> a
> a
> a
> a
> b
SELECT COUNT(*) - 1 FROM l UNION SELECT COUNT(*) FROM r
> 3
SELECT s FROM r WHERE s IN (SELECT s FROM r EXCEPT SELECT s FROM l)
> long text

SELECT n, s FROM l UNION SELECT n, s, m FROM r
! 11949 The number of columns in queries involved in a UNION, INTERSECT, or EXCEPT operation must match in SELECT SQL statement at line 1, column 39
SELECT m FROM l UNION SELECT m FROM r
! 11949 You cannot perform a UNION, INTERSECT, or EXCEPT operation without the ALL clause on queries containing BLOB columns
SELECT n FROM l UNION SELECT s FROM r
! 11949 but instead found s
SELECT n FROM l ORDER BY n UNION SELECT n FROM r
! 11949 Expected end of statement but instead found UNION
